#!/usr/bin/env python3
"""Writes the C++ table of what the game's code looks up: every field of every hook struct (*Links,
*Hooks, *Services, *Presses), every popup kind, and every controller reached through Instance().
The build runs it over the subsystems' headers; the started-game inventory test includes its output.

usage: generate_lookup_inventory.py <source root> <output .inc>"""
import os
import re
import sys

SUBSYSTEMS = ["frame", "data", "world", "ui", "objects", "quests", "panels", "shop", "events", "cloud", "social", "sdk"]
SKIP_DIRS = {"samples"}  # the SDK's sample scenes are not the game
HOOK_STRUCT = re.compile(r"\bstruct\s+(\w+(?:Links|Hooks|Services|Presses))\s*\{")
# Hook structs that are reached through their owner rather than a Get() of their own.
REACH = {
    "PlayTimeHooks": ("isle::frame::TimeManager::Hooks()", "frame/time_manager.h"),
    "ToviHooks": ("isle::sdk::ToviStatics::Current().hooks", "sdk/core/tovi_statics.h"),
}
INSTANCE_BASES = re.compile(
    r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*(?:public\s+)?[^{;]*?\b"
    r"(BasePopup|SceneSingleton|ConfigWrapperInstance|DataWrapperInstance)<\s*(\w+)\s*>")
OWN_INSTANCE = re.compile(r"\bstatic\s+(\w+)\s*\*\s*Instance\s*\(\s*\)")
# A seam of virtual no-op defaults held per runtime: unset while the default still stands.
SEAM = re.compile(r"\bstatic\s+(\w+)\s*&\s*Get\s*\(\s*\)\s*\{\s*return\s+RuntimeService\s*<\s*(\w+)\s*>")


def strip(text):
    """The text without comments and with string and character literals emptied."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def namespaces_at(text):
    """For each '{' offset, the enclosing named namespace path; a function of positions."""
    stack, marks = [], []
    for m in re.finditer(r"namespace\s+([\w:]*)\s*\{|[{}]", text):
        tok = m.group(0)
        if tok.startswith("namespace"):
            stack.append(m.group(1))
        elif tok == "{":
            stack.append(None)
        elif stack:
            stack.pop()
        marks.append((m.end(), "::".join(s for s in stack if s)))

    def at(pos):
        current = ""
        for end, ns in marks:
            if end > pos:
                break
            current = ns
        return current

    return at


def matching(text, open_pos):
    depth = 0
    for i in range(open_pos, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    raise ValueError("unbalanced braces")


def split_top(s, sep):
    parts, depth, cur = [], 0, []
    for c in s:
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        if c == sep and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(c)
    parts.append("".join(cur))
    return parts


def fields(body):
    """The data members of a struct body, in declaration order."""
    names, i, n, stmt = [], 0, len(body), []
    while i < n:
        c = body[i]
        if c == "{":
            close = matching(body, i)
            head = "".join(stmt).strip()
            if re.match(r"^(struct|class|enum|union)\b", head) or head.endswith(")") or re.search(r"\)\s*(const|override|noexcept|final)?\s*$", head):
                # a nested type (runs to its ';') or a member function's body
                i = close + 1
                if re.match(r"^(struct|class|enum|union)\b", head):
                    while i < n and body[i] in " \t\n":
                        i += 1
                    if i < n and body[i] == ";":
                        i += 1
                stmt = []
                continue
            stmt.append(body[i:close + 1])  # a braced initializer
            i = close + 1
            continue
        if c == ";":
            names.extend(declared(" ".join("".join(stmt).split())))
            stmt = []
        else:
            stmt.append(c)
        i += 1
    return names


def declared(stmt):
    stmt = re.sub(r"^(public|private|protected)\s*:\s*", "", stmt)
    if not stmt or re.match(r"^(static|using|friend|typedef|template|enum|struct|class|virtual)\b", stmt):
        return []
    decl = split_top(stmt, "=")[0]
    # a member function: parentheses outside the type's angle brackets
    depth = 0
    for c in decl:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0:
            return []
    out = []
    for piece in split_top(stmt, ","):
        piece = split_top(piece, "=")[0]
        piece = re.sub(r"\{.*\}\s*$", "", piece).strip()
        m = re.search(r"(\w+)\s*(\[[^\]]*\])?$", piece)
        if m:
            out.append(m.group(1))
    return out


def scan(root):
    hooks, instances, seams, extra_headers = [], {}, {}, set()
    for sub in SUBSYSTEMS:
        for base, dirs, files in os.walk(os.path.join(root, sub)):
            dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS)
            for f in sorted(files):
                if not f.endswith(".h") or f.endswith("_test.h"):
                    continue
                path = os.path.join(base, f)
                rel = os.path.relpath(path, root)
                text = strip(open(path, encoding="utf-8").read())
                ns = namespaces_at(text)
                for m in HOOK_STRUCT.finditer(text):
                    name = m.group(1)
                    if name.startswith("Recording"):
                        continue  # a test's recording stand-in
                    close = matching(text, m.end() - 1)
                    body = text[m.end():close]
                    members = fields(body)
                    if not members:
                        continue
                    qualified = ns(m.start()) + "::" + name
                    if name in REACH:
                        reach, owner = REACH[name]
                        extra_headers.add(owner)
                    elif re.search(r"\bstatic\s+" + name + r"\s*&\s*Get\s*\(\s*\)", body):
                        reach = qualified + "::Get()"
                    else:
                        sys.exit(f"{rel}: {name} has no Get(); add how it is reached to REACH")
                    hooks.append((rel, name, reach, members))
                for m in INSTANCE_BASES.finditer(text):
                    if m.group(1) == m.group(3):
                        kind = "popup" if m.group(2) == "BasePopup" else "instance"
                        instances.setdefault(m.group(1), (rel, ns(m.start()) + "::" + m.group(1), kind))
                for m in SEAM.finditer(text):
                    if m.group(1) == m.group(2):
                        seams.setdefault(m.group(1), (rel, ns(m.start()) + "::" + m.group(1)))
                for m in OWN_INSTANCE.finditer(text):
                    name = m.group(1)
                    if name == "T" or name == "Self":
                        continue
                    instances.setdefault(name, (rel, ns(m.start()) + "::" + name, "instance"))
    return hooks, instances, seams, extra_headers


def main():
    root, out = sys.argv[1], sys.argv[2]
    hooks, instances, seams, extra_headers = scan(root)
    headers = sorted({h[0] for h in hooks} | {v[0] for v in instances.values()} | {v[0] for v in seams.values()} |
                     extra_headers)
    lines = ["// Written by scripts/generate_lookup_inventory.py at build time; do not edit."]
    lines += [f'#include "{h}"' for h in headers]
    lines.append("#define ISLE_HOOK_FIELDS(X) \\")
    for rel, name, reach, members in hooks:
        for field in members:
            lines.append(f'    X("{name}::{field}", ({reach}).{field}) \\')
    lines.append("")
    lines.append("#define ISLE_POPUPS(X) \\")
    for name, (rel, qualified, kind) in sorted(instances.items()):
        if kind == "popup":
            lines.append(f'    X("{name}", {qualified}) \\')
    lines.append("")
    lines.append("#define ISLE_INSTANCES(X) \\")
    for name, (rel, qualified, kind) in sorted(instances.items()):
        if kind == "instance":
            lines.append(f'    X("{name}", {qualified}) \\')
    lines.append("")
    lines.append("#define ISLE_SEAMS(X) \\")
    for name, (rel, qualified) in sorted(seams.items()):
        lines.append(f'    X("{name}", {qualified}) \\')
    lines.append("")
    text = "\n".join(lines) + "\n"
    if not os.path.exists(out) or open(out).read() != text:
        tmp = out + ".tmp"
        with open(tmp, "w") as f:
            f.write(text)
        os.replace(tmp, out)


if __name__ == "__main__":
    main()
