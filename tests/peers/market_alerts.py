"""Price-alert controls of the market peer's push service (3001).

The push business itself (save 300, delete 301, personal messages 302,
current alerts 307, modify 308, public messages 312, the login-required
refusals) lives in market_peer.answer_push. This module adds what tests
steer on top of it through the "set" command:

    "push_retry": "off" | "once" | "always"
        answer the price-alert requests with sub-type 309 (send the request
        again with the extension attribute 0): the next one only, or every
        one until set back to "off".
    "public_messages": [{"id": n, "kind": 0 announcement | 1 activity,
                         "name": title or the activity's address, "text": t}, ...]
        the public messages (312) the peer answers with.

A reset ends both (the data set is made anew).
"""

import marketwire as mw

RETRY_SUBTYPE = 309
RETRY_MODES = ("off", "once", "always")
# Sub-types a 309 may answer: the price alerts and the message lists.
ALERT_SUBTYPES = (300, 301, 302, 307, 308, 312)


def _stage(data, command):
    """Takes this module's keys out of a "set" command; the changes to make."""
    staged = []
    if "push_retry" in command:
        mode = command.pop("push_retry")
        if mode not in RETRY_MODES:
            raise ValueError("push_retry is one of %s" % ", ".join(RETRY_MODES))
        staged.append(lambda: setattr(data, "push_retry", mode))
    if "public_messages" in command:
        value = command.pop("public_messages")
        if not isinstance(value, list):
            raise ValueError("public_messages must be a list")
        rows = []
        for item in value:
            if (not isinstance(item, dict) or not isinstance(item.get("id"), int)
                    or item.get("kind") not in (0, 1)
                    or not isinstance(item.get("name"), str) or not isinstance(item.get("text"), str)):
                raise ValueError("a public message has an integer id, kind 0 or 1, a name and a text")
            rows.append((item["id"], item["kind"], item["name"], item["text"]))
        staged.append(lambda: setattr(data, "public_messages", rows))
    return staged


def install(peer_class):
    """Wraps the peer's push answers and its "set" command."""
    own_answer = peer_class.answer_push
    own_set = peer_class.control_set

    def answer_push(self, packet):
        req = self._universal_request(packet)
        if req is not None and req.get("subtype") in ALERT_SUBTYPES:
            with self.data_lock:
                mode = getattr(self.data, "push_retry", "off")
                if mode != "off" and self.data.universal_result == mw.UNIVERSAL_RESULT_DATA:
                    if mode == "once":
                        self.data.push_retry = "off"
                    return mw.universal_answer_body(self.data.universal_result, RETRY_SUBTYPE,
                                                    self.data.subextend, b"")
        return own_answer(self, packet)

    def control_set(self, command):
        command = dict(command)
        with self.data_lock:
            staged = _stage(self.data, command)
        if command.keys() - {"cmd"}:
            own_set(self, command)
        with self.data_lock:
            for apply in staged:
                apply()
        return {}

    peer_class.answer_push = answer_push
    peer_class.control_set = control_set
