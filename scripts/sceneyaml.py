"""Writes scene and prefab files for the content generators.

One YAML writer for every generator, so that quoting rules (which texts need
quotes to stay texts) live in one place. Each generator chooses its own
layout: which values stay on one line.
"""
import os

RESERVED = ("true", "false", "null", "yes", "no", "on", "off", "y", "n", "~")


def scalar(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float):
        s = ("%.4f" % v).rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    if isinstance(v, int):
        return str(v)
    if v is None:
        return "null"
    s = str(v)
    plain = s and all(c.isalnum() or c in "_-./ ()" for c in s) and s[0] not in "-/ " and not s[0].isdigit() \
        and s.lower() not in RESERVED and s.strip() == s
    if plain:
        try:
            float(s)
        except ValueError:
            return s
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def inline(x):
    if isinstance(x, dict):
        return "{" + ", ".join("%s: %s" % (k, inline(y)) for k, y in x.items()) + "}"
    if isinstance(x, (list, tuple)):
        return "[" + ", ".join(inline(y) for y in x) + "]"
    return scalar(x)


def emit(v, one_line_value, one_line_item, indent=0):
    """Block YAML for `v`. one_line_value(x): a map's value x stays on its key's
    line; one_line_item(x): a list item x stays on its dash's line."""
    pad = "  " * indent
    out = []
    if isinstance(v, dict):
        for k, x in v.items():
            if isinstance(x, (dict, list, tuple)) and x and not one_line_value(x):
                out.append("%s%s:" % (pad, k))
                out.extend(emit(x, one_line_value, one_line_item, indent + 1))
            else:
                out.append("%s%s: %s" % (pad, k, inline(x)))
    else:
        for x in v:
            if isinstance(x, dict) and x and not one_line_item(x):
                sub = emit(x, one_line_value, one_line_item, indent + 1)
                out.append(pad + "- " + sub[0].lstrip())
                out.extend(sub[1:])
            else:
                out.append(pad + "- " + inline(x))
    return out


def write(path, header_lines, doc, one_line_value, one_line_item):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        for line in header_lines:
            f.write("# " + line + "\n")
        f.write("\n".join(emit(doc, one_line_value, one_line_item)) + "\n")
