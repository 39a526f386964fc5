#!/usr/bin/env python3
"""Makes the wide backdrop art of a full-screen picture: five copies side by side, the picture in
the middle, mirrored copies beside it and plain ones beyond, so that every edge meets its
neighbour's matching edge. A window wider than the picture shows the copies beside the play
column; drawn as one opaque quad, it costs one 1:1 copy a frame.

Usage: scripts/wide-art.py SOURCE.svg WIDE.svg
"""
import re
import sys


def main(src, dst):
    text = open(src, encoding="utf-8").read()
    head = re.match(r'\s*<svg\b[^>]*>', text)
    w = int(re.search(r'\bwidth="(\d+)"', head[0])[1])
    h = int(re.search(r'\bheight="(\d+)"', head[0])[1])
    body = text[head.end():text.rindex("</svg>")]
    defs = re.search(r"(?s)<defs>.*?</defs>", body)
    defs_text = defs[0] if defs else ""
    content = body.replace(defs_text, "").strip("\n")
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{5 * w}" height="{h}" '
           f'viewBox="0 0 {5 * w} {h}">',
           f"  <!-- made by scripts/wide-art.py from {src.split('assets/')[-1]} -->"]
    if defs_text:
        out.append("  " + defs_text.strip())
    # Copy i covers x from i*w to (i+1)*w; copies 1 and 3 are mirrored about their own middle.
    for i in range(5):
        t = f"translate({(i + 1) * w},0) scale(-1,1)" if i in (1, 3) else f"translate({i * w},0)"
        out.append(f'  <g transform="{t}">')
        out.append(content)
        out.append("  </g>")
    out.append("</svg>")
    open(dst, "w", encoding="utf-8").write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:3])
