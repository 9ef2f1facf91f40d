"""Checks received mails as a strict mail reader takes them, against what was sent.

    mail_check.py EXPECTED.json

EXPECTED.json is a list of {"file", "subject", "body", "attachments": [{"name", "bytes"}]}: the
message file as the server stored it (CR LF line ends, dots of DATA taken off) and the texts that
went in. Each fault is printed on a line of its own; the exit code is 1 when there was one.

What is checked: the file is 7-bit, every line ends with CR LF and holds at most 76 characters (the
line limit of quoted-printable and of lines with encoded words, which the sender keeps throughout),
no encoded word is longer than 75 characters, none stands in a parameter, no quoted-printable line
ends in a blank; Python's email package parses it with its strict policy and finds no defect in it,
its headers or its parts; the subject, the text and the attachments' names and bytes decode to
what was sent.
"""
import json
import re
import sys
from email import policy
from email.parser import BytesParser

LINE_LIMIT = 76
ENCODED_WORD = re.compile(rb"=\?[^?\s]*\?[bBqQ]\?[^?\s]*\?=")


def line_faults(raw):
    faults = []
    if any(b > 127 for b in raw):
        faults.append("a byte beyond 7 bits")
    if not raw.endswith(b"\r\n"):
        faults.append("the last line has no CR LF")
    lines = raw[:-2].split(b"\r\n") if raw.endswith(b"\r\n") else raw.split(b"\r\n")
    for number, line in enumerate(lines, 1):
        if b"\r" in line or b"\n" in line:
            faults.append("line %d: a lone CR or LF" % number)
        if len(line) > LINE_LIMIT:
            faults.append("line %d: %d characters: %r" % (number, len(line), line[:90]))
        for word in ENCODED_WORD.findall(line):
            if len(word) > 75:
                faults.append("line %d: an encoded word of %d characters" % (number, len(word)))
    return faults


def header_block_faults(raw):
    """Parameters of every header block: unfolded, none may hold an encoded word."""
    faults = []
    for block in re.split(rb"\r\n\r\n", raw):
        unfolded = re.sub(rb"\r\n[ \t]", b" ", block)
        for field in unfolded.split(b"\r\n"):
            name, _, value = field.partition(b":")
            if name.lower() in (b"content-type", b"content-disposition") and ENCODED_WORD.search(value):
                faults.append("an encoded word in a parameter: %r" % field[:90])
    return faults


def quoted_printable_faults(message):
    faults = []
    for part in message.walk():
        if part.get("Content-Transfer-Encoding", "").lower() != "quoted-printable":
            continue
        for line in part.get_payload(decode=False).split("\r\n"):
            if line.endswith((" ", "\t")):
                faults.append("a quoted-printable line ends in a blank: %r" % line[-20:])
    return faults


def defects(message):
    faults = ["message: %r" % d for d in message.defects]
    for part in message.walk():
        faults += ["part: %r" % d for d in part.defects] if part is not message else []
        for name, value in part.items():
            faults += ["%s: %r" % (name, d) for d in getattr(value, "defects", ())]
    return faults


def content_faults(message, expected):
    faults = []
    if str(message["Subject"]) != expected["subject"]:
        faults.append("subject %r, sent %r" % (str(message["Subject"]), expected["subject"]))
    parts = list(message.iter_parts())
    text = parts[0].get_content() if parts else None
    if text != expected["body"]:
        faults.append("body %r, sent %r" % (text, expected["body"]))
    attachments = [(p.get_filename(), p.get_content()) for p in parts[1:]]
    sent = [(a["name"], a["bytes"].encode("latin-1")) for a in expected["attachments"]]
    if attachments != sent:
        faults.append("attachments %r, sent %r" % ([(n, len(b)) for n, b in attachments], [(n, len(b)) for n, b in sent]))
    return faults


def check(expected):
    with open(expected["file"], "rb") as f:
        raw = f.read()
    faults = line_faults(raw) + header_block_faults(raw)
    try:
        message = BytesParser(policy=policy.strict).parsebytes(raw)
        faults += defects(message) + quoted_printable_faults(message) + content_faults(message, expected)
    except Exception as e:  # the strict policy raises on what it finds wrong
        faults.append("not parsed: %s: %s" % (type(e).__name__, e))
    return ["%s: %s" % (expected["file"], fault) for fault in faults]


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        mails = json.load(f)
    faults = [fault for mail in mails for fault in check(mail)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
