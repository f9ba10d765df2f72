#!/usr/bin/env python3
"""Writes the shell-link fixtures of this folder (run it from anywhere).

good_*.lnk are laid out differently from what HVLink writes, so that the
reader meets the parts our writer leaves out: an item id list, code-page
strings, other string data, extra-data blocks, a network link.
broken_*.lnk each break one size or offset; the reader must refuse them.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CLSID = bytes.fromhex("0114020000000000c000000000000046")

HAS_IDLIST, HAS_LINKINFO, HAS_NAME, HAS_RELPATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKDIR, HAS_ARGS, HAS_ICON, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def header(flags):
    return (struct.pack("<I", 0x4C) + CLSID + struct.pack("<II", flags, 0x20) + bytes(24)
            + struct.pack("<IiIHHII", 1234, 0, 1, 0, 0, 0, 0))


def idlist():
    # One opaque item (the reader only bounds the list) and the terminal id.
    item = b"\x1fP" + bytes(16)
    return struct.pack("<H", len(item) + 2 + 2) + struct.pack("<H", len(item) + 2) + item + b"\0\0"


def volume_id():
    return struct.pack("<IIII", 0x15, 3, 0x1234ABCD, 0x10) + b"DATA\0"


def link_info(local=None, suffix=b"", net=None, local_u=None):
    """local/suffix/net in the code page; local_u adds the Unicode header."""
    hsize = 0x24 if local_u is not None else 0x1C
    flags = (1 if local is not None else 0) | (2 if net is not None else 0)
    body = b""
    off = {}
    if local is not None:
        off["vol"] = hsize + len(body)
        body += volume_id()
        off["local"] = hsize + len(body)
        body += local + b"\0"
    if net is not None:
        off["net"] = hsize + len(body)
        cnrl = struct.pack("<IIIII", 0x14 + len(net) + 1, 0x2, 0x14, 0, 0x00020000) + net + b"\0"
        body += cnrl
    off["suffix"] = hsize + len(body)
    body += suffix + b"\0"
    if local_u is not None:
        off["local_u"] = hsize + len(body)
        body += local_u.encode("utf-16-le") + b"\0\0"
    size = hsize + len(body)
    head = struct.pack("<IIIIIII", size, hsize, flags, off.get("vol", 0), off.get("local", 0),
                       off.get("net", 0), off["suffix"])
    if local_u is not None:
        head += struct.pack("<II", off["local_u"], 0)
    return head + body


def sdata(text, unicode):
    if unicode:
        return struct.pack("<H", len(text)) + text.encode("utf-16-le")
    raw = text.encode("cp1252")
    return struct.pack("<H", len(raw)) + raw


def extra(*blocks):
    out = b""
    for sig, payload in blocks:
        out += struct.pack("<II", 8 + len(payload), sig) + payload
    return out + b"\0\0\0\0"


FILES = {}

# Item id list, code-page strings, relative path, working folder, arguments,
# icon, a console-properties-sized block and the terminal block.
FILES["good_codepage.lnk"] = (
    header(HAS_IDLIST | HAS_LINKINFO | HAS_RELPATH | HAS_WORKDIR | HAS_ARGS | HAS_ICON)
    + idlist() + link_info(local=b"C:\\Tools\\", suffix=b"run.exe")
    + sdata("..\\Tools\\run.exe", False) + sdata("C:\\Tools", False)
    + sdata("-v input.fas", False) + sdata("C:\\Tools\\run.ico", False)
    + extra((0xA0000002, bytes(196))))

# A local path and a network path: the network path is the answer.
FILES["good_network.lnk"] = (
    header(HAS_LINKINFO | HAS_ARGS | IS_UNICODE)
    + link_info(local=b"Z:\\", suffix=b"seq\\run.fas", net=b"\\\\lab\\share")
    + sdata("--all", True) + extra())

# A code-page path that is not UTF-8 (Windows-1252 e-acute) and no
# arguments.
FILES["good_cp1252.lnk"] = (
    header(HAS_LINKINFO) + link_info(local=b"C:\\donn\xe9es\\a.txt") + extra())

# Unicode copy of the local path next to a code-page one that differs.
FILES["good_unicode.lnk"] = (
    header(HAS_LINKINFO | HAS_ARGS | IS_UNICODE)
    + link_info(local=b"C:\\????\\a.txt", local_u="C:\\\u03b1\u03b2\U0001F600\\a.txt")
    + sdata("x", True) + extra())

good = FILES["good_network.lnk"]
li_at = 0x4C
FILES["broken_short_header.lnk"] = good[:40]
FILES["broken_clsid.lnk"] = good[:4] + bytes(16) + good[20:]
FILES["broken_linkinfo_size.lnk"] = good[:li_at] + struct.pack("<I", 0x7FFFFFF0) + good[li_at + 4:]
# The common path suffix offset points past the LinkInfo.
FILES["broken_suffix_offset.lnk"] = (good[:li_at + 24] + struct.pack("<I", 0xFFFF)
                                      + good[li_at + 28:])
# The local base path is the LinkInfo's last field and has no NUL.
vol = volume_id()
body = vol + b"\0" + b"C:\\a.txt"
FILES["broken_unterminated_path.lnk"] = (
    header(HAS_LINKINFO)
    + struct.pack("<IIIIIII", 0x1C + len(body), 0x1C, 1, 0x1C, 0x1C + len(vol) + 1, 0, 0x1C + len(vol))
    + body + extra())
# The arguments' character count runs past the end of the file.
FILES["broken_args_count.lnk"] = (header(HAS_LINKINFO | HAS_ARGS | IS_UNICODE)
                                  + link_info(local=b"C:\\a.txt") + struct.pack("<H", 0xFFFF) + b"a\0")
FILES["broken_idlist_size.lnk"] = header(HAS_IDLIST | HAS_LINKINFO) + struct.pack("<H", 0xFFF0) + idlist()[2:]
FILES["broken_extra_block.lnk"] = (header(HAS_LINKINFO) + link_info(local=b"C:\\a.txt")
                                   + struct.pack("<II", 0x1000, 0xA0000003) + bytes(8))
# The network link's name offset points outside the network link.
net = good
at = net.index(b"\\\\lab\\share") - 0x14
FILES["broken_netname_offset.lnk"] = net[:at + 8] + struct.pack("<I", 0x400) + net[at + 12:]

for name, data in FILES.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
