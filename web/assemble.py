#!/usr/bin/env python3
"""Puts one page of the browser build together (web/build.sh runs it for the page players get and
for the test page).

From the linked game (NAME.js, NAME.wasm, NAME.data) it writes into OUT: the files under names
holding a hash of their content (served as immutable), index.html with the build's file list,
allowed board origins and Content-Security-Policy filled in, the service worker (sw.js) listing
this build's files, the web-app manifest and icons, the full fonts (fetched only when a name needs
a glyph the packed cut lacks), and next to each compressible file its brotli (.br) and gzip (.gz)
forms. A file whose content did not change is not written again, so a second run with nothing
changed changes nothing.

Usage: assemble.py --build DIR --name NAME --out DIR --icons DIR --fonts DIR
                   [--boards ORIGIN,...] [--test]
"""
import argparse
import gzip
import hashlib
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COMPRESSIBLE = ('.html', '.js', '.wasm', '.data', '.webmanifest', '.ttf', '.svg', '.json')


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def write_if_changed(path, data):
    """Writes `data` to `path` (atomically) unless it already holds exactly that; True if written."""
    if os.path.exists(path):
        with open(path, 'rb') as f:
            if f.read() == data:
                return False
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def compress(path):
    """Writes path.br and path.gz when missing or older than path."""
    mtime = os.path.getmtime(path)
    br, gz = path + '.br', path + '.gz'
    if not os.path.exists(br) or os.path.getmtime(br) < mtime:
        subprocess.run(['brotli', '-f', '-q', '11', '-o', br + '.tmp', path], check=True)
        os.utime(br + '.tmp')  # brotli gives its output the input's time, to the second
        os.replace(br + '.tmp', br)
    if not os.path.exists(gz) or os.path.getmtime(gz) < mtime:
        with open(path, 'rb') as f:
            data = f.read()
        with open(gz + '.tmp', 'wb') as f:
            f.write(gzip.compress(data, 9, mtime=0))
        os.replace(gz + '.tmp', gz)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', required=True)
    ap.add_argument('--name', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--icons', required=True)
    ap.add_argument('--fonts', required=True)
    ap.add_argument('--boards', default='')
    ap.add_argument('--test', action='store_true')
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)

    keep = set()
    files = {}
    for key in ('js', 'wasm', 'data'):
        with open(os.path.join(a.build, a.name + '.' + key), 'rb') as f:
            data = f.read()
        name = 'hopball.%s.%s' % (digest(data), key)
        write_if_changed(os.path.join(a.out, name), data)
        files[key] = {'name': name, 'size': len(data)}
        keep.add(name)

    fonts = {}
    for face, file in (('regular', 'DejaVuSans.ttf'), ('bold', 'DejaVuSans-Bold.ttf')):
        with open(os.path.join(a.fonts, file), 'rb') as f:
            data = f.read()
        name = 'fonts/%s.%s.ttf' % (file[:-4], digest(data))
        os.makedirs(os.path.join(a.out, 'fonts'), exist_ok=True)
        write_if_changed(os.path.join(a.out, name), data)
        fonts[face] = name
        keep.add(name)

    icons = []
    for size in (192, 512):
        name = 'icon-%d.png' % size
        with open(os.path.join(a.icons, name), 'rb') as f:
            write_if_changed(os.path.join(a.out, name), f.read())
        icons.append({'src': name, 'sizes': '%dx%d' % (size, size), 'type': 'image/png',
                      'purpose': 'any'})
        keep.add(name)

    boards = sorted({o.strip().rstrip('/') for o in a.boards.split(',') if o.strip()})
    connect = ["'self'"] + boards
    if a.test:
        connect += ['http://127.0.0.1:*', 'http://localhost:*']
    build = {'files': files, 'fonts': fonts, 'boards': boards, 'test': a.test}
    with open(os.path.join(HERE, 'index.html'), encoding='utf-8') as f:
        page = f.read()
    hooks = '<script src="test-hooks.js"></script>' if a.test else ''
    page = (page.replace('@BUILD@', json.dumps(build, sort_keys=True))
            .replace('@CONNECT_SRC@', ' '.join(connect)).replace('@TEST_HOOKS@', hooks))
    write_if_changed(os.path.join(a.out, 'index.html'), page.encode('utf-8'))
    keep.add('index.html')
    if a.test:
        with open(os.path.join(HERE, 'test-hooks.js'), 'rb') as f:
            write_if_changed(os.path.join(a.out, 'test-hooks.js'), f.read())
        keep.add('test-hooks.js')

    manifest = {
        'name': 'hopball', 'short_name': 'hopball',
        'description': 'A one-tap arcade game: keep the ball in the air and pass the gates.',
        'start_url': './', 'scope': './', 'id': './',
        'display': 'fullscreen', 'display_override': ['fullscreen', 'standalone'],
        'orientation': 'portrait', 'theme_color': '#10131c', 'background_color': '#10131c',
        'icons': icons,
    }
    write_if_changed(os.path.join(a.out, 'manifest.webmanifest'),
                     (json.dumps(manifest, indent=1) + '\n').encode('utf-8'))
    keep.add('manifest.webmanifest')

    cached = sorted(['index.html', 'manifest.webmanifest'] + [f['name'] for f in files.values()] +
                    [i['src'] for i in icons] + (['test-hooks.js'] if a.test else []))
    sw_build = {'id': digest(json.dumps(cached).encode() + page.encode('utf-8')), 'files': cached}
    with open(os.path.join(HERE, 'sw.js'), encoding='utf-8') as f:
        sw = f.read().replace('@SW_BUILD@', json.dumps(sw_build))
    write_if_changed(os.path.join(a.out, 'sw.js'), sw.encode('utf-8'))
    keep.add('sw.js')

    # What an earlier build left (other hashes) goes; the rest is compressed.
    for root, _, names in os.walk(a.out):
        for n in names:
            rel = os.path.relpath(os.path.join(root, n), a.out)
            base = rel[:-3] if rel.endswith(('.br', '.gz')) else rel
            if base not in keep:
                os.remove(os.path.join(a.out, rel))
    for rel in sorted(keep):
        if rel.endswith(COMPRESSIBLE):
            compress(os.path.join(a.out, rel))
    sizes = sum(files[k]['size'] for k in files)
    print('web: %s: %d bytes of game files (%s)' % (a.out, sizes,
          ', '.join('%s %d' % (k, files[k]['size']) for k in files)))


if __name__ == '__main__':
    sys.exit(main())
