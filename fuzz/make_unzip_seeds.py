#!/usr/bin/env python3
"""Writes the seeds of fuzz_unzip into fuzz/corpus/unzip/: small archives that reach each path of
the extractor under the target's caps (16 entries, 1 MiB per entry, 2 MiB in all): plain and
streamed entries, ZIP64 fields, unsafe names, links and folders, encrypted and unreadable entries,
names already taken, and archives past each cap. Run it again after changing the caps."""

import io
import warnings
import os
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "unzip")
MIB = 1 << 20
TIME = (2010, 4, 15, 12, 0, 0)
TEXT = b"--- NE\nModel= RUC20 Param= wfpm Fcst= 9\n1 2 3\n"


class Stream(io.RawIOBase):
    """A file that cannot seek, so that zipfile writes data descriptors after each entry."""

    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.data += b
        return len(b)


def info(name, system=3, mode=None, dos=0, method=zipfile.ZIP_DEFLATED):
    i = zipfile.ZipInfo(name, TIME)
    i.create_system = system
    i.compress_type = method
    attributes = dos
    if mode is not None:
        attributes |= mode << 16
    i.external_attr = attributes
    return i


def archive(entries, stream=False, zip64=False, comment=b""):
    """entries: (ZipInfo or name, bytes)."""
    target = Stream() if stream else io.BytesIO()
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
        z.comment = comment
        for entry, data in entries:
            i = entry if isinstance(entry, zipfile.ZipInfo) else info(entry)
            with z.open(i, "w", force_zip64=zip64) as f:
                f.write(data)
    return bytes(target.data) if stream else target.getvalue()


def patch_headers(data, fmt, local_offset, central_offset, change):
    """Rewrites one field, at its offset in every local and central header, as change(old)."""
    data = bytearray(data)
    for signature, offset in ((b"PK\x03\x04", local_offset), (b"PK\x01\x02", central_offset)):
        at = data.find(signature)
        while at >= 0:
            old = struct.unpack_from(fmt, data, at + offset)[0]
            struct.pack_into(fmt, data, at + offset, change(old))
            at = data.find(signature, at + 4)
    return bytes(data)


def set_flags(data, flags):
    """Sets general-purpose flag bits in every local and central header."""
    return patch_headers(data, "<H", 6, 8, lambda old: old | flags)


def set_method(data, method):
    """Names another compression method in every local and central header."""
    return patch_headers(data, "<H", 8, 10, lambda old: method)


def set_size(data, size):
    """Declares another uncompressed size in every local and central header."""
    return patch_headers(data, "<I", 22, 24, lambda old: size)


def seeds():
    yield "streamed_descriptors", archive([("wfpm.18z.data", TEXT), ("hft.18z.data", TEXT)],
                                          stream=True)
    yield "zip64_fields", archive([("wfpm.18z.data", TEXT)], zip64=True)
    yield "unsafe_names", archive([(n, b"x") for n in (
        "../up", "a/../../up", "/abs", "C:drive", "..\\win", "sub/", ".", "sub/.", "dir/ok.data",
        "a\\b\\ok2.data")])
    yield "links_folders_devices", archive([
        (info("link", mode=0o120777, method=zipfile.ZIP_STORED), b"../outside"),
        (info("folder", mode=0o040755), b""),
        (info("fifo", mode=0o010644), b""),
        (info("dosfolder", system=0, dos=0x10), b""),
        (info("dosfile", system=0, dos=0x20), b"x"),
        (info("ntfs", system=11), b"x"),
        (info("vfat", system=14, dos=0x10), b""),
        (info("macos", system=19, mode=0o100644), b"x"),
        (info("plain", mode=0o100644), TEXT)])
    yield "same_base_name", archive([("a.data", b"first"), ("dir/a.data", b"second")])
    yield "encrypted", set_flags(archive([(info("e.data", method=zipfile.ZIP_STORED), TEXT)]), 1)
    yield "unknown_method", set_method(archive([(info("m.data", method=zipfile.ZIP_STORED), TEXT)]),
                                       18)
    yield "bzip2_lzma", archive([(info("b.data", method=zipfile.ZIP_BZIP2), TEXT * 20),
                                 (info("l.data", method=zipfile.ZIP_LZMA), TEXT * 20)])
    yield "sixteen_entries", archive([("e%d.data" % i, b"%d" % i) for i in range(16)])
    yield "seventeen_entries", archive([("e%d.data" % i, b"%d" % i) for i in range(17)])
    yield "entry_past_cap", archive([("big.data", bytes(MIB + 1))])
    yield "entry_at_cap", archive([("full.data", bytes(MIB))])
    yield "entry_lies_about_size", set_size(archive([("liar.data", bytes(MIB + MIB // 2))]), 100)
    yield "total_past_cap", archive([("t%d.data" % i, bytes(MIB - 1)) for i in range(3)])
    yield "empty_archive", archive([], comment=b"no entries")
    yield "empty_entry", archive([("empty.data", b"")])


def main():
    warnings.filterwarnings("ignore", "Duplicate name")
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
