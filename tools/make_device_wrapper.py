#!/usr/bin/env python3
"""Writes tests/support/forwarding_device.h: an IDirect3DDevice9 that hands
every call to a real device, so a test can stand between the program and
Direct3D and change what one call answers. Made from mingw-w64's d3d9.h:

    python3 tools/make_device_wrapper.py [/usr/share/mingw-w64/include/d3d9.h]
"""
import os
import re
import sys

header = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/mingw-w64/include/d3d9.h"
text = open(header).read()
start = text.index("DECLARE_INTERFACE_(IDirect3DDevice9,IUnknown)")
body = text[start:text.index("};", start)]

methods = []
for match in re.finditer(r"STDMETHOD(_\((\w+),\s*(\w+)\)|\((\w+)\))\((THIS_?)\s*([^)]*(?:\([^)]*\)[^)]*)*)\)\s*PURE;", body):
    result = match.group(2) or "HRESULT"
    name = match.group(3) or match.group(4)
    args = match.group(6).strip() if match.group(5) == "THIS_" else ""
    names, declared = [], []
    for number, arg in enumerate([a.strip() for a in args.split(",")] if args else []):
        found = re.findall(r"[\s*&](\w+)\s*(?:\[\d*\])?$", arg)
        if not found:  # a parameter the header leaves unnamed
            arg = "%s arg%d" % (arg, number)
            found = ["arg%d" % number]
        names.append(found[0])
        declared.append(arg)
    methods.append((result, name, ", ".join(declared), names))

lines = [
    "// Made by tools/make_device_wrapper.py from mingw-w64's d3d9.h; do not edit.",
    "// An IDirect3DDevice9 that hands every call to a real device. A test derives",
    "// from it and overrides the calls whose answers it wants to change.",
    "#pragma once",
    "#include <d3d9.h>",
    "",
    "class ForwardingDevice : public IDirect3DDevice9 {",
    "public:",
    "    // Takes over the caller's reference to `real`.",
    "    explicit ForwardingDevice(IDirect3DDevice9* real) : real_(real) {}",
    "    virtual ~ForwardingDevice() = default;",
    "    IDirect3DDevice9* Real() const { return real_; }",
    "",
]
for result, name, args, names in methods:
    if name == "AddRef":
        lines.append("    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }")
        continue
    if name == "Release":
        lines += [
            "    ULONG STDMETHODCALLTYPE Release() override",
            "    {",
            "        const ULONG left = --references_;",
            "        if (left == 0) {",
            "            real_->Release();",
            "            delete this;",
            "        }",
            "        return left;",
            "    }",
        ]
        continue
    lines.append("    %s STDMETHODCALLTYPE %s(%s) override { return real_->%s(%s); }"
                 % (result, name, args, name, ", ".join(names)))
lines += [
    "",
    "private:",
    "    IDirect3DDevice9* real_;",
    "    ULONG references_ = 1;",
    "};",
    "",
]
out = os.path.join(os.path.dirname(__file__), "..", "tests", "support", "forwarding_device.h")
open(out, "w").write("\n".join(lines))
print("%d methods written to %s" % (len(methods), os.path.normpath(out)))
