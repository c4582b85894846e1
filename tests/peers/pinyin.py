"""Pinyin initials of Chinese names, as the application's voice search puts
them into the search field (中国平安 -> ZGPA here, zgpa there): the peers'
code query can match names by them.

The letters come from the application's own generated table
(src/speech/PinyinInitials.inc, made from Unihan by
scripts/gen-pinyin-initials.py), so the peer and the client agree.
"""

import os

FIRST, LAST = 0x4E00, 0x9FA5
TABLE_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "speech",
                          "PinyinInitials.inc")

_table = None


def table():
    global _table
    if _table is None:
        with open(TABLE_PATH, encoding="utf-8") as f:
            _table = "".join(line.strip().strip('"') for line in f if line.startswith('"'))
        if len(_table) != LAST - FIRST + 1:
            raise ValueError("pinyin table holds %d letters" % len(_table))
    return _table


def initials(text):
    """Upper-case initials of the name's ideographs; other characters pass unchanged."""
    letters = table()
    return "".join(letters[ord(ch) - FIRST].upper() if FIRST <= ord(ch) <= LAST else ch for ch in text)
