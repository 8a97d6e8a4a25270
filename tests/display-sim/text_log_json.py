#!/usr/bin/env python3
"""Feeds texts with invalid UTF-8 to the text-log writer and reads every line
back with a strict JSON reader: the file must be UTF-8, each line one JSON
object with no duplicate keys and no NaN, and each text must come back as
expected (valid UTF-8 kept, every stray byte as the character of its value).

usage: text_log_json.py TEXT_LOG_LINES_PROGRAM
"""
import json
import subprocess
import sys

# (bytes fed, text read back, bytes that must stand in the line as they are)
CASES = [
    (b"plain", "plain", b"plain"),
    (b"\x80", "\u0080", None),                      # lone continuation byte
    (b"ab\xc3", "ab\u00c3", None),                   # cut off at the end
    (b"\xc0\xaf", "\u00c0\u00af", None),             # overlong "/"
    (b"\xff", "\u00ff", None),
    (b"\xfe\xf5", "\u00fe\u00f5", None),
    (b"\xe0\x80\xaf", "\u00e0\u0080\u00af", None),   # overlong, three bytes
    (b"\xed\xa0\x80", "\u00ed\u00a0\u0080", None),   # encoded surrogate
    (b"\xf4\x90\x80\x80", "\u00f4\u0090\u0080\u0080", None),  # above U+10FFFF
    (b"\xe2\x82x", "\u00e2\u0082x", None),           # cut off before ASCII
    (b"x\xe2\x82", "x\u00e2\u0082", None),           # three bytes cut off at the end
    (b"x\xf0\x9f\x9b", "x\u00f0\u009f\u009b", None),  # four bytes cut off at the end
    (b"\xf0\x80\x80\xaf", "\u00f0\u0080\u0080\u00af", None),  # overlong, four bytes
    ("N 47°12′ é €".encode(), "N 47°12′ é €", "N 47°12′ é €".encode()),
    ("\U0001F6F0".encode(), "\U0001F6F0", "\U0001F6F0".encode()),
    (b"\xc3\xa9\x80\xc3\xa9", "\u00e9\u0080\u00e9", b"\xc3\xa9"),
    (b'q"b\\s\n\r\t\x01\x1f\x7f', 'q"b\\s\n\r\t\x01\x1f\x7f', None),
    (b"\x00x", "\u0000x", None),
]


def reject_duplicates(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("duplicate key in %r" % keys)
    return dict(pairs)


def reject_constant(name):
    raise ValueError("not JSON: %s" % name)


def main():
    program = sys.argv[1]
    feed = "".join(case[0].hex() + "\n" for case in CASES).encode()
    raw = subprocess.run([program], input=feed, stdout=subprocess.PIPE, check=True).stdout
    try:
        text = raw.decode("utf-8", errors="strict")
    except UnicodeDecodeError as error:
        print("FAIL: the log is not UTF-8: %s" % error)
        return 1
    lines = text.split("\n")
    if lines[-1] != "":
        print("FAIL: the last line has no newline")
        return 1
    lines = lines[:-1]
    raw_lines = raw.split(b"\n")
    if len(lines) != len(CASES):
        print("FAIL: %d lines for %d texts" % (len(lines), len(CASES)))
        return 1
    failures = 0
    for number, (line, raw_line, (fed, expected, kept)) in enumerate(
            zip(lines, raw_lines, CASES), 1):
        try:
            record = json.loads(line, object_pairs_hook=reject_duplicates,
                                parse_constant=reject_constant, strict=True)
        except ValueError as error:
            print("FAIL: line %d (%r) is not strict JSON: %s\n  %s" % (number, fed, error, line))
            failures += 1
            continue
        got = record["texts"][0]["text"]
        if record["frame"] != number or got != expected or record["texts"][1]["text"] != "after":
            print("FAIL: line %d fed %r read back %r, expected %r" % (number, fed, got, expected))
            failures += 1
        if kept is not None and kept not in raw_line:
            print("FAIL: line %d does not keep %r as it is: %r" % (number, kept, raw_line))
            failures += 1
    if failures:
        return 1
    print("%d text-log lines, all strict JSON and read back as expected" % len(CASES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
