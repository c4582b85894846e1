"""Self-tests of the speech-recognition peer: python3 -m unittest test_speech_peer"""

import http.client
import io
import json
import os
import struct
import subprocess
import tempfile
import time
import unittest
import wave

import peer_testkit
import pinyin
import quotedata

PATH = "/speech-api/v1/recognize?xjerr=1&client=chromium&lang=zh-CN"
FLAC_TYPE = "audio/x-flac; rate=16000"


def make_flac(seconds=0.5):
    """A FLAC stream made by the flac tool from a 16 kHz stereo tone."""
    frames = int(16000 * seconds)
    pcm = b"".join(struct.pack("<hh", (i * 37) % 2000 - 1000, -((i * 37) % 2000 - 1000)) for i in range(frames))
    with tempfile.TemporaryDirectory() as folder:
        wav_path = os.path.join(folder, "in.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(16000)
            w.writeframes(pcm)
        subprocess.run(["flac", "--silent", "-f", "-o", os.path.join(folder, "in.flac"), wav_path], check=True)
        with open(os.path.join(folder, "in.flac"), "rb") as f:
            return f.read()


class SpeechPeerTest(peer_testkit.RunningPeer, unittest.TestCase):
    PEER = "speech_peer.py"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.flac = make_flac()

    def post(self, body, content_type=FLAC_TYPE, path=PATH):
        conn = http.client.HTTPConnection("127.0.0.1", self.ports["http"], timeout=peer_testkit.HANG)
        conn.request("POST", path, body=body, headers={"Content-Type": content_type})
        resp = conn.getresponse()
        data = resp.read()
        conn.close()
        return resp.status, data

    def test_answers_from_its_table(self):
        cases = [
            ({}, 200, lambda d: json.loads(d)["hypotheses"][0]["utterance"] == "中国平安"),
            ({"utterance": "平安银行"}, 200, lambda d: json.loads(d)["hypotheses"][0]["utterance"] == "平安银行"),
            ({"answer": "empty"}, 200, lambda d: json.loads(d)["hypotheses"] == []),
            ({"answer": "empty_utterance"}, 200, lambda d: json.loads(d)["hypotheses"][0]["utterance"] == ""),
            ({"answer": "empty_object"}, 200, lambda d: json.loads(d) == {}),
            ({"answer": "not_json"}, 200, lambda d: not d.startswith(b"{")),
            ({"answer": "not_found"}, 404, lambda d: True),
        ]
        for command, status, check in cases:
            with self.subTest(command=command):
                self.assertTrue(self.control(cmd="reset", data=True)["ok"])
                self.assertTrue(self.control(cmd="set", **command)["ok"])
                got, data = self.post(self.flac)
                self.assertEqual(got, status)
                self.assertTrue(check(data), data)
        self.assertFalse(self.control(cmd="set", answer="nope")["ok"])

    def test_describes_a_good_stream(self):
        self.post(self.flac)
        stats = self.control(cmd="stats")
        upload = stats["uploads"][-1]
        self.assertTrue(upload["flac_ok"])
        self.assertEqual((upload["sample_rate"], upload["channels"], upload["bits"], upload["total_samples"]),
                         (16000, 2, 16, 8000))
        self.assertEqual(upload["query"], "xjerr=1&client=chromium&lang=zh-CN")
        self.assertEqual(upload["content_type"], FLAC_TYPE)
        self.assertTrue(all(v == 0 for v in stats["errors"].values()))

    def test_refuses_wrong_requests(self):
        cases = [
            ("bad_content_type", dict(body=self.flac, content_type="audio/wav")),
            ("bad_query", dict(body=self.flac, path="/speech-api/v1/recognize?lang=en")),
            ("bad_flac", dict(body=b"fLaC" + b"\0" * 100)),
            ("bad_flac", dict(body=self.flac[: len(self.flac) // 2])),
        ]
        for error, request in cases:
            with self.subTest(error=error):
                self.assertTrue(self.control(cmd="reset", data=True)["ok"])
                self.assertEqual(self.post(**request)[0], 400)
                self.assertEqual(self.control(cmd="stats")["errors"][error], 1)
        self.assertEqual(self.post(self.flac, path="/other")[0], 404)

    def test_slow_answer_waits_its_delay(self):
        self.assertTrue(self.control(cmd="set", delay_ms=300)["ok"])
        start = time.monotonic()
        self.assertEqual(self.post(self.flac)[0], 200)
        self.assertGreaterEqual(time.monotonic() - start, 0.3)

    def test_leaves_when_stdin_closes(self):
        peer_testkit.check_exits_when_stdin_closes(self, "speech_peer.py", "http")


class PinyinTest(unittest.TestCase):
    def test_initials_of_names(self):
        for name, letters in (("中国平安", "ZGPA"), ("平安银行", "PAYX"), ("上证指数", "SZZS"),
                              ("深发展A", "SFZA"), ("", "")):
            self.assertEqual(pinyin.initials(name), letters, name)

    def test_market_peer_finds_a_spoken_name_by_its_initials(self):
        data = quotedata.MarketData()
        self.assertEqual(data.query("payx"), [("SZ000001", "平安银行", 1)])
        self.assertEqual(data.query("PFYX"), [("SH600000", "浦发银行", 1)])


if __name__ == "__main__":
    unittest.main()
