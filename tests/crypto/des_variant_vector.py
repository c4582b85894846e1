#!/usr/bin/env python3
"""Second, independent implementation of the saved-password DES variant.

Written from the description of the variant alone (not from our C++ code) and
in a different style: every block and key is a list of bits numbered 1..64 as
in FIPS 46-3, and each of the five departures from the standard is applied
where the description places it:

  1. block bits 1..32 are the 32-bit little-endian word in bytes 0..3, most
     significant bit first; bits 33..64 likewise from bytes 4..7; the result is
     stored back the same way;
  2. key bits 1..32 are the little-endian word in the first four key bytes,
     most significant bit first; key bits 33..64 are 0;
  3. where PC-2 names D1..D27 the next D bit is taken, and 0 replaces D28;
  4. S2[1][7] is 15 and S4[3][5] is 10;
  5. blocks start at every offset below the length, so a partial last block
     is processed whole.

With every departure switched off the code is plain DES; the script checks
that against the worked FIPS example before it prints anything.

Run:  python3 des_variant_vector.py
It prints C++ initialisers pasted into DesVariantTest.cpp.  Standard library
only.
"""

IP = [58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
      62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
      57, 49, 41, 33, 25, 17, 9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
      61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7]

FP = [40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
      38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
      36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
      34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9, 49, 17, 57, 25]

E = [32, 1, 2, 3, 4, 5, 4, 5, 6, 7, 8, 9, 8, 9, 10, 11, 12, 13,
     12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25,
     24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1]

P = [16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
     2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25]

PC1 = [57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18,
       10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
       63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22,
       14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4]

PC2 = [14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10,
       23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2,
       41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
       44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32]

SHIFTS = [1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1]

S = [
    [[14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7],
     [0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8],
     [4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0],
     [15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13]],
    [[15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10],
     [3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5],
     [0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15],
     [13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9]],
    [[10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8],
     [13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1],
     [13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7],
     [1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12]],
    [[7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15],
     [13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9],
     [10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4],
     [3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14]],
    [[2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9],
     [14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6],
     [4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14],
     [11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3]],
    [[12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11],
     [10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8],
     [9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6],
     [4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13]],
    [[4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1],
     [13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6],
     [1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2],
     [6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12]],
    [[13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7],
     [1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2],
     [7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8],
     [2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11]],
]
# Counts of how often the two altered S-box entries were looked up, so the
# printed vectors can show that they exercise them.
altered_hits = {"S2": 0, "S4": 0}


def word_bits(word):
    """32 bits of a word, most significant first (bit 1 first)."""
    return [(word >> (31 - i)) & 1 for i in range(32)]


def bits_word(bits):
    word = 0
    for b in bits:
        word = (word << 1) | b
    return word


def block_to_bits(block, variant):
    if variant:
        return (word_bits(int.from_bytes(block[0:4], "little"))
                + word_bits(int.from_bytes(block[4:8], "little")))
    return word_bits(int.from_bytes(block[0:4], "big")) + word_bits(int.from_bytes(block[4:8], "big"))


def bits_to_block(bits, variant):
    order = "little" if variant else "big"
    return bits_word(bits[0:32]).to_bytes(4, order) + bits_word(bits[32:64]).to_bytes(4, order)


def key_to_bits(key, variant):
    if variant:
        first = (key + b"\0\0\0\0")[0:4]
        return word_bits(int.from_bytes(first, "little")) + [0] * 32
    k = (key + b"\0" * 8)[0:8]
    return word_bits(int.from_bytes(k[0:4], "big")) + word_bits(int.from_bytes(k[4:8], "big"))


def subkeys(key_bits, variant):
    cd = [key_bits[i - 1] for i in PC1]
    c, d = cd[0:28], cd[28:56]
    keys = []
    for shift in SHIFTS:
        c = c[shift:] + c[:shift]
        d = d[shift:] + d[:shift]
        both = c + d           # both[0] is C1, both[28] is D1
        k = []
        for n in PC2:
            if variant and n >= 29:
                j = n - 28     # D index 1..28; take D(j+1), and 0 for D28
                k.append(d[j] if j < 28 else 0)
            else:
                k.append(both[n - 1])
        keys.append(k)
    return keys


def sbox(box, row, col, variant):
    if variant:
        if box == 1 and row == 1 and col == 7:
            altered_hits["S2"] += 1
            return 15
        if box == 3 and row == 3 and col == 5:
            altered_hits["S4"] += 1
            return 10
    return S[box][row][col]


def f(r, k, variant):
    x = [r[i - 1] ^ k[n] for n, i in enumerate(E)]
    out = []
    for box in range(8):
        six = x[6 * box: 6 * box + 6]
        row = six[0] * 2 + six[5]
        col = six[1] * 8 + six[2] * 4 + six[3] * 2 + six[4]
        v = sbox(box, row, col, variant)
        out += [(v >> 3) & 1, (v >> 2) & 1, (v >> 1) & 1, v & 1]
    return [out[i - 1] for i in P]


def crypt_block(block, keys, decrypt, variant):
    bits = block_to_bits(block, variant)
    bits = [bits[i - 1] for i in IP]
    left, right = bits[0:32], bits[32:64]
    order = reversed(keys) if decrypt else keys
    for k in order:
        left, right = right, [a ^ b for a, b in zip(left, f(right, k, variant))]
    pre = right + left
    return bits_to_block([pre[i - 1] for i in FP], variant)


def run(buffer, key, length, decrypt=False, variant=True):
    keys = subkeys(key_to_bits(key, variant), variant)
    buf = bytearray(buffer)
    offset = 0
    while offset < length if variant else offset + 8 <= length:
        buf[offset:offset + 8] = crypt_block(bytes(buf[offset:offset + 8]), keys, decrypt, variant)
        offset += 8
    return bytes(buf)


def self_check():
    # FIPS 46 worked example (also in FIPS 81 / the classic textbook example).
    key = bytes.fromhex("133457799bbcdff1")
    plain = bytes.fromhex("0123456789abcdef")
    cipher = run(plain, key, 8, variant=False)
    assert cipher.hex() == "85e813540f0ab405", cipher.hex()
    assert run(cipher, key, 8, decrypt=True, variant=False) == plain
    # Another published vector: key 0e329232ea6d0d73, plaintext 8787878787878787 -> 0.
    assert run(bytes.fromhex("8787878787878787"), bytes.fromhex("0e329232ea6d0d73"), 8,
               variant=False) == bytes(8)


def c_bytes(data):
    return 'QByteArray("' + "".join("\\x%02x" % b for b in data) + '", %d)' % len(data)


VECTORS = [
    # (name, key, buffer, length)
    ("password in a zeroed 16-byte buffer", b"RWT_KBlami", b"abc123" + bytes(10), 6),
    ("length 12 scrambles two whole blocks", b"RWT_KBlami", b"0123456789ab" + bytes(4), 12),
    ("zero block", b"RWT_KBlami", bytes(8), 8),
    ("other key", b"k\x80\xff1", bytes(range(1, 17)), 16),
    ("63-byte password in the 64-byte buffer", b"RWT_KBlami",
     bytes((i * 37 + 11) & 0xff for i in range(63)) + b"\0", 63),
]


def main():
    self_check()
    for name, key, buf, length in VECTORS:
        altered_hits["S2"] = altered_hits["S4"] = 0
        out = run(buf, key, length)
        hits = dict(altered_hits)
        assert run(out, key, length, decrypt=True) == buf
        print("    // %s (altered S2 entry used %d times, S4 %d times)" % (name, hits["S2"], hits["S4"]))
        print("    {%s,\n     %s, %d,\n     %s}," % (c_bytes(key), c_bytes(buf), length, c_bytes(out)))


if __name__ == "__main__":
    main()
