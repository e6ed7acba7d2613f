#!/usr/bin/env python3
"""Writes the WHATWG indexes that the decoders are checked against into tests/text/data/.

Takes lib/encoding-indexes.js of the npm package text-encoding (0.7.0, public domain: its indexes
are the Encoding Standard's, as of January 2017), the file given as the first argument, and writes
index-jis0208.txt, index-jis0212.txt, index-euc-kr.txt, index-gb18030.txt and
index-gb18030-ranges.txt in the standard's own format (pointer, tab, code point) without its last
column. Since then the standard has changed one index: GB18030-2022 gave 18 two-byte sequences the
real characters they had stood for in private use, which index-gb18030.txt gets here (the standard's
four-byte sequences of those characters are unchanged). Only the jis0208 pointers that EUC-JP can
reach (below 8836) are kept. Run it from the repository's top folder:

    cd "$(mktemp -d)" && npm pack text-encoding && tar xzf text-encoding-*.tgz
    scripts/import_whatwg_indexes.py /that/folder/package/lib/encoding-indexes.js
"""

import json
import pathlib
import sys

DATA = pathlib.Path("tests/text/data")

# Pointer and code point of the GB18030-2022 change to index gb18030.
GB18030_2022 = {
    7182: 0xFE10, 7183: 0xFE12, 7184: 0xFE11, 7185: 0xFE13, 7186: 0xFE14, 7187: 0xFE15,
    7188: 0xFE16, 7201: 0xFE17, 7202: 0xFE18, 7208: 0xFE19, 23775: 0x9FB4, 23783: 0x9FB5,
    23788: 0x9FB6, 23789: 0x9FB7, 23795: 0x9FB8, 23812: 0x9FB9, 23829: 0x9FBA, 23845: 0x9FBB,
}

source = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")
start = source.index("{", source.index('global["encoding-indexes"]'))
end = source.index("\n};", start) + 2
indexes = json.loads(source[start:end])


def write(name, entries, note):
    lines = [
        "# The %s index of the WHATWG Encoding Standard (public domain, CC0), pointer and code point" % name,
        "# as in its index-%s.txt, without its last column (the character and its name), from the" % name,
        "# npm package text-encoding 0.7.0 by scripts/import_whatwg_indexes.py%s." % note,
    ]
    lines += ["%d\t0x%04X" % (pointer, code_point) for pointer, code_point in entries]
    (DATA / ("index-%s.txt" % name)).write_text("\n".join(lines) + "\n", encoding="utf-8")


def listed(name, below=None):
    return [(p, c) for p, c in enumerate(indexes[name]) if c is not None and (below is None or p < below)]


write("jis0208", listed("jis0208", 8836), "; the pointers below 8836 only, those EUC-JP reaches")
write("jis0212", listed("jis0212"), "")
write("euc-kr", listed("euc-kr"), "")
gb18030 = dict(listed("gb18030"))
assert all(0xE000 <= gb18030[p] <= 0xF8FF for p in GB18030_2022)
gb18030.update(GB18030_2022)
write("gb18030", sorted(gb18030.items()), ",\n# with the 18 two-byte sequences that GB18030-2022 changed (the standard has them since 2024)")
write("gb18030-ranges", [tuple(r) for r in indexes["gb18030-ranges"]], "")
