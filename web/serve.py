#!/usr/bin/env python3
"""Serves a browser build (make serve-web; the browser test serves the pages the same way).

- A file with a brotli (.br) or gzip (.gz) form beside it is sent in the best form the browser
  accepts, with Content-Encoding and Vary: Accept-Encoding.
- Cache-Control: names holding a content hash (hopball.<hash>.wasm, fonts/<face>.<hash>.ttf) are
  immutable for a year; everything else (index.html, sw.js, the manifest) is "no-cache": the
  browser asks again each time and gets 304 while its ETag still matches.
- ETag: a hash of the bytes sent (each encoding has its own).
- Only files under the served directory, GET and HEAD; the .br/.gz forms are not served by name.

Usage: serve.py DIR [--host 127.0.0.1] [--port 8080]; port 0 takes a free one. The first line
printed is "serving http://HOST:PORT/".
"""
import argparse
import hashlib
import http.server
import os
import re
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json', '.json': 'application/json',
    '.png': 'image/png', '.svg': 'image/svg+xml', '.ttf': 'font/ttf', '.css': 'text/css',
}
HASHED = re.compile(r'\.[0-9a-f]{12}\.[a-z0-9]+$')
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


class Etags:
    """ETags by path, made again when a file's size or time changes."""

    def __init__(self):
        self.known = {}

    def get(self, path):
        st = os.stat(path)
        key = (st.st_size, st.st_mtime_ns)
        hit = self.known.get(path)
        if hit and hit[0] == key:
            return hit[1]
        with open(path, 'rb') as f:
            tag = '"%s"' % hashlib.sha256(f.read()).hexdigest()[:20]
        self.known[path] = (key, tag)
        return tag


def handler(root, etags):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = 'HTTP/1.1'
        server_version = 'hopball-serve'
        sys_version = ''

        def log_message(self, *args):
            pass

        def do_HEAD(self):
            self.respond(False)

        def do_GET(self):
            self.respond(True)

        def fail(self, code):
            self.send_response(code)
            self.send_header('Content-Length', '0')
            self.end_headers()

        def respond(self, body):
            name = self.path.split('?', 1)[0].split('#', 1)[0]
            if name.endswith('/'):
                name += 'index.html'
            rel = os.path.normpath(name.lstrip('/'))
            path = os.path.join(root, rel)
            if rel.startswith('..') or os.path.isabs(rel) or rel.endswith(('.br', '.gz')) or \
                    not os.path.isfile(path) or \
                    not os.path.realpath(path).startswith(root + os.sep):
                return self.fail(404)
            accepted = {e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')}
            sent, encoding = path, None
            for enc, suffix in ENCODINGS:
                if enc in accepted and os.path.isfile(path + suffix):
                    sent, encoding = path + suffix, enc
                    break
            tag = etags.get(sent)
            self.send_response(304 if tag in self.headers.get('If-None-Match', '') else 200)
            ext = os.path.splitext(path)[1]
            self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
            self.send_header('Cache-Control', 'public, max-age=31536000, immutable'
                             if HASHED.search(rel) else 'no-cache')
            self.send_header('ETag', tag)
            self.send_header('Vary', 'Accept-Encoding')
            if encoding:
                self.send_header('Content-Encoding', encoding)
            if tag in self.headers.get('If-None-Match', ''):
                self.send_header('Content-Length', '0')
                self.end_headers()
                return
            size = os.path.getsize(sent)
            self.send_header('Content-Length', str(size))
            self.end_headers()
            if body:
                with open(sent, 'rb') as f:
                    while True:
                        chunk = f.read(1 << 16)
                        if not chunk:
                            break
                        self.wfile.write(chunk)

    return Handler


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('dir')
    ap.add_argument('--host', default='127.0.0.1')
    ap.add_argument('--port', type=int, default=8080)
    a = ap.parse_args()
    root = os.path.realpath(a.dir)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler(root, Etags()))
    print('serving http://%s:%d/' % (a.host, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    sys.exit(main())
