"""The trading peer's table of functions: for every function number, the
request it expects (head, separators, fields and their forms) and the reply
it serves. Written from the protocol description on its own, not from the
client's catalogue.

Field specs are texts of tokens in wire order:

    1206:n      digits                  1022:d   empty or a date yyyymmdd
    6017:n?     empty or digits
    1041:p      a decimal above 0       1041:p?  empty or a decimal
    1041:p_     empty or a decimal above 0
    1040:q      a whole number above 0  1036:!   not empty
    1026=0|1    one of the values       1030     any text (also empty)

A request carries every field of one of its function's forms (else failure
-20 "缺少字段N"), each well-formed (else -21 "字段N格式错误"). Separators
(the empty fields around the session head) and the order of the fields are
checked too; a request that differs is still answered, and the difference is
counted as a "layout" error in the statistics.
"""

import datetime
import re
from collections import namedtuple
from decimal import Decimal

import tradewire as tw
from trade_book import TRADE_DATE

HEAD_TAGS = (21010, 1205, 1207, 1203, 1005, 1016, 1030, 1552, 1750)

TEXT_MISSING = "缺少字段%d"
TEXT_MALFORMED = "字段%d格式错误"
TEXT_DATES = "起始日期不能晚于结束日期"
TEXT_NO_SESSION = "会话无效，请重新登录"

DEFAULT_ROWS = 23           # generated lists: more than one page of 14
ROWS_LIMIT = 1000


class Failure(Exception):
    """Answer with the request's own number, 21008 = code, 21009 = text."""

    def __init__(self, code, text):
        super().__init__(text)
        self.code = str(code)
        self.text = text


# --- field specs ----------------------------------------------------------------

Field = namedtuple("Field", "tag rule")

_DATE = re.compile(r"\d{8}")


def _is_date(v):
    if not _DATE.fullmatch(v):
        return False
    try:
        datetime.date(int(v[:4]), int(v[4:6]), int(v[6:]))
    except ValueError:
        return False
    return True


RULES = {
    "": lambda v: True,
    "!": lambda v: v != "",
    "n": lambda v: v.isdigit(),
    "n?": lambda v: v == "" or v.isdigit(),
    "q": lambda v: v.isdigit() and int(v) > 0,
    "i": lambda v: re.fullmatch(r"-?\d+", v) is not None,
    "d": lambda v: v == "" or _is_date(v),
    "p": lambda v: re.fullmatch(r"\d+(\.\d+)?", v) is not None and Decimal(v) > 0,
    "p?": lambda v: v == "" or re.fullmatch(r"\d+(\.\d+)?", v) is not None,
    "p_": lambda v: v == "" or (re.fullmatch(r"\d+(\.\d+)?", v) is not None and Decimal(v) > 0),
}


def parse_fields(spec):
    """"1206:n 1026=0|1 1036" -> (Field, ...)."""
    out = []
    for token in spec.split():
        if "=" in token:
            tag, values = token.split("=", 1)
            allowed = frozenset(values.split("|"))
            out.append(Field(int(tag), lambda v, a=allowed: v in a))
        else:
            tag, _, rule = token.partition(":")
            if rule not in RULES:
                raise ValueError("unknown rule %r in %r" % (rule, spec))
            out.append(Field(int(tag), RULES[rule]))
    return tuple(out)


# Layouts of the session head: "before" (an empty field between the function
# number and the head, the common form), "joined" (none), "after" (none
# before, one more after the head), "both"; "any" for functions that screens
# also send with field lists of their own (an empty field on both sides).
LAYOUTS = {"before": (True, False), "joined": (False, False), "after": (False, True), "both": (True, True)}


class Fn:
    """One function of the table.

    head: "session" (the session head, checked against the login; with
    explicit=True a form may instead spell out every head field itself),
    "collateral" (the session head, or the one naming the collateral account
    of the last second login), "free" (a session head that may still be
    empty), "none" (no head: the forms list every field).
    auth "session" checks only the session value (21010) of the head: the
    second login names another account in its 1016 and 1030.
    """

    def __init__(self, number, title, forms, reply, layout="before", head="session", optional=False,
                 explicit=False, auth="account"):
        self.number = number
        self.title = title
        self.forms = [parse_fields(f) for f in (forms if isinstance(forms, (list, tuple)) else [forms])]
        self.reply = reply
        self.layout = layout
        self.head = head
        self.optional = optional            # fields are checked when present, none is required
        self.explicit = explicit
        self.auth = auth                    # "account": the head names the account; "session": 21010 only


Checked = namedtuple("Checked", "form values head layout_errors")


def _tokens(fn, raw_fields):
    """"E" (empty field), "H" (the session head, once) or (tag or None, value bytes)."""
    tokens, head = [], None
    i = 0
    while i < len(raw_fields):
        if fn.head != "none" and head is None and \
                tuple(t for t, _ in raw_fields[i:i + len(HEAD_TAGS)]) == HEAD_TAGS:
            head = raw_fields[i:i + len(HEAD_TAGS)]
            tokens.append("H")
            i += len(HEAD_TAGS)
            continue
        tag, value = raw_fields[i]
        tokens.append("E" if tag is None and value == b"" else (tag, value))
        i += 1
    return tokens, head


def _layout_errors(fn, tokens, head):
    own_start = next((k for k, t in enumerate(tokens) if isinstance(t, tuple)), len(tokens))
    prefix, rest = tokens[:own_start], tokens[own_start:]
    errors = []
    if head is None:
        if prefix:
            errors.append("empty fields before the first field")
    elif fn.layout == "any":
        if prefix not in (["E", "H", "E"], ["E", "H"], ["H"], ["H", "E"]):
            errors.append("separators around the session head")
    else:
        before, after = LAYOUTS[fn.layout]
        expected = (["E"] if before else []) + ["H"] + (["E"] if after else [])
        if prefix != expected:
            errors.append("separators around the session head: %s, expected %s" % (
                "".join(prefix), "".join(expected)))
    if "E" in rest or "H" in rest:
        errors.append("empty field among the fields")
    if any(t[0] is None for t in rest if isinstance(t, tuple)):
        errors.append("field without a tag")
    return errors


def check_request(fn, raw_fields, decode):
    """The request's fields against the function's forms.

    raw_fields: [(tag or None, value bytes)] after the function number, an
    empty field as (None, b""). decode(bytes) -> text. Returns Checked: the
    index of the form taken, tag -> first value text of the function's own
    fields, the head's tag -> value (None without a head) and the layout
    differences. Raises Failure for a missing head, a missing or a
    malformed field.
    """
    tokens, head = _tokens(fn, raw_fields)
    if head is None and fn.head in ("session", "collateral") and not fn.explicit:
        raise Failure(-11, TEXT_NO_SESSION)
    layout_errors = _layout_errors(fn, tokens, head)
    own = [t for t in tokens if isinstance(t, tuple) and t[0] is not None]
    values = {}
    for tag, value in own:
        values.setdefault(tag, decode(value))
    head_values = {t: decode(v) for t, v in head} if head is not None else None
    if head is None and fn.explicit:
        head_values = {t: values.get(t, "") for t in HEAD_TAGS}

    best, best_missing = 0, None
    for k, form in enumerate(fn.forms):
        # With explicit heads, the form that spells out the head goes with a request without one.
        if fn.explicit and (head is None) != any(f.tag == 21010 for f in form):
            continue
        missing = [f.tag for f in form if f.tag not in values]
        if best_missing is None or len(missing) < len(best_missing) or \
                (not missing and len(form) > len(fn.forms[best])):
            best, best_missing = k, missing
    if best_missing is None:
        raise Failure(-11, TEXT_NO_SESSION)
    form = fn.forms[best]
    if best_missing and not fn.optional:
        raise Failure(-20, TEXT_MISSING % best_missing[0])
    for f in form:
        if f.tag in values and not f.rule(values[f.tag]):
            raise Failure(-21, TEXT_MALFORMED % f.tag)
    if not fn.optional:
        wanted = [f.tag for f in form]
        sent = [t for t, _ in own]
        if sent != wanted:
            layout_errors.append("fields %s, expected %s" % (",".join(map(str, sent)), ",".join(map(str, wanted))))
    return Checked(best, values, head_values, layout_errors)


# --- reply shapes -----------------------------------------------------------------


def page_of(rows, ctx):
    start = max(0, ctx.int(1206, 0))
    count = ctx.int(1277, 0)
    return rows[start:start + count] if count > 0 else rows[start:]


def _select(rows, columns):
    out = []
    for row in rows:
        out.append([(str(tag), row[tag]) for tag in columns if tag in row])
    return out


class Paged:
    """1289 = the total, then the records of the page (1206 start, 1277 count)."""

    def __init__(self, source, columns):
        self.source = source
        self.columns = tuple(int(c) for c in columns.split())

    def __call__(self, ctx):
        rows = self.source(ctx)
        return tw.paged(len(rows), _select(page_of(rows, ctx), self.columns))


class Records:
    """21000 = n, then every record (no total)."""

    def __init__(self, source, columns):
        self.source = source
        self.columns = tuple(int(c) for c in columns.split())

    def __call__(self, ctx):
        return tw.records(_select(self.source(ctx), self.columns))


class Single:
    """One record; each (tag, value or ctx -> value)."""

    def __init__(self, *fields):
        self.fields = fields

    def __call__(self, ctx):
        return tw.records([[(str(t), v(ctx) if callable(v) else v) for t, v in self.fields]])


class Handler:
    """A method of the peer (name) that returns the reply fields; columns: those of its rows, for a list."""

    def __init__(self, name, columns=None):
        self.name = name
        self.columns = tuple(int(c) for c in columns.split()) if columns else None

    def __call__(self, ctx):
        return getattr(ctx.peer, self.name)(ctx)


# --- context ------------------------------------------------------------------------


class Context:
    """What a reply is made from: the request's values, the account and its book."""

    def __init__(self, peer, fn, values, session, account, rows=None):
        self.peer = peer
        self.fn = fn
        self.values = values
        self.session = session
        self.account = account
        self.rows_override = rows

    def get(self, tag, default=""):
        return self.values.get(tag, default)

    def has(self, tag):
        return tag in self.values

    def int(self, tag, default=0):
        try:
            return int(self.values.get(tag, ""))
        except ValueError:
            return default

    @property
    def book(self):
        return self.peer.market.book(self.account)

    @property
    def market(self):
        return self.peer.market

    def count(self, natural=None):
        if self.rows_override is not None:
            return self.rows_override
        return DEFAULT_ROWS if natural is None else natural

    def dates(self, n):
        """n dates, newest first, spread over the request's 1022..1023 (30 days before today without them)."""
        start, end = self.get(1022), self.get(1023)
        today = datetime.date(int(TRADE_DATE[:4]), int(TRADE_DATE[4:6]), int(TRADE_DATE[6:]))
        first = _date(start) or today - datetime.timedelta(days=30)
        last = _date(end) or today - datetime.timedelta(days=1)
        if first > last:
            raise Failure(-22, TEXT_DATES)
        span = (last - first).days
        return [(last - datetime.timedelta(days=span * i // max(n, 1))).strftime("%Y%m%d") for i in range(n)]


def _date(text):
    return datetime.date(int(text[:4]), int(text[4:6]), int(text[6:])) if _is_date(text) else None
