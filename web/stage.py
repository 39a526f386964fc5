#!/usr/bin/env python3
"""Stages what the browser build packs at /generated (web/build.sh runs it).

- The native build's generated assets (the sounds) are mirrored into OUT: a file is written only
  when its content differs, and files the native build no longer makes are removed. The sounds
  (16-bit PCM WAV) are packed as 8-bit mu-law WAV, which SDL reads back to 16 bits: half the
  bytes, and under a third once compressed, for a noise floor 37 dB under the sounds. The art's
  rasterised copies (raster/) are left out: they are a third of the package, and the SVGs they
  come from (packed with assets/) compress to a tenth of them; the game rasterises those as it
  loads them.
- The two DejaVu Sans faces (found through fontconfig) are copied whole into FONTS_OUT (the page
  fetches those when a name needs a glyph the cut lacks) and cut into OUT/fonts/ to the
  characters the game draws: all of printable ASCII (names typed on a keyboard) and every other
  character the assets and the game's sources hold. The cut is made again only when the face or
  the characters change.
- STAMP holds a hash of everything packed (assets/ and OUT); it is rewritten only when that
  changes, so the link reruns only then.
"""
import argparse
import filecmp
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import wave

FACES = (('Book', 'DejaVuSans.ttf'), ('Bold', 'DejaVuSans-Bold.ttf'))
TEXT_FILES = ('.json', '.cpp', '.h', '.txt')


def mulaw_byte(sample):
    """One 16-bit sample as a G.711 mu-law byte."""
    sign = 0x80 if sample < 0 else 0
    magnitude = min(-sample if sample < 0 else sample, 32635) + 0x84
    exponent = magnitude.bit_length() - 8
    mantissa = (magnitude >> (exponent + 3)) & 0x0F
    return ~(sign | (exponent << 4) | mantissa) & 0xFF


def mulaw_wav(path):
    """The 16-bit PCM WAV at `path` as an 8-bit mu-law WAV (format 7), or None if it is not
    16-bit PCM."""
    try:
        with wave.open(path, 'rb') as w:
            if w.getsampwidth() != 2:
                return None
            channels, rate = w.getnchannels(), w.getframerate()
            frames = w.readframes(w.getnframes())
    except (wave.Error, EOFError):
        return None
    samples = struct.unpack('<%dh' % (len(frames) // 2), frames)
    table = {}
    data = bytes(table.setdefault(x, mulaw_byte(x)) for x in samples)
    fmt = struct.pack('<HHIIHHH', 7, channels, rate, rate * channels, channels, 8, 0)
    fact = struct.pack('<I', len(samples) // channels)
    body = (b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'fact' +
            struct.pack('<I', 4) + fact + b'data' + struct.pack('<I', len(data)) + data +
            (b'\0' if len(data) % 2 else b''))
    return b'RIFF' + struct.pack('<I', len(body)) + body


def mirror(src, dst):
    want = set()
    for root, _, names in os.walk(src):
        for n in names:
            rel = os.path.relpath(os.path.join(root, n), src)
            if rel.startswith('raster' + os.sep):
                continue
            want.add(rel)
            target = os.path.join(dst, rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            packed = mulaw_wav(os.path.join(src, rel)) if rel.endswith('.wav') else None
            if packed is not None:
                if not os.path.exists(target) or open(target, 'rb').read() != packed:
                    with open(target + '.tmp', 'wb') as f:
                        f.write(packed)
                    os.replace(target + '.tmp', target)
            elif not os.path.exists(target) or not filecmp.cmp(os.path.join(src, rel), target, False):
                shutil.copyfile(os.path.join(src, rel), target)
    for root, _, names in os.walk(dst):
        for n in names:
            rel = os.path.relpath(os.path.join(root, n), dst)
            if rel not in want and not rel.startswith('fonts' + os.sep):
                os.remove(os.path.join(dst, rel))


def characters(roots):
    chars = {chr(c) for c in range(0x20, 0x7f)}
    for top in roots:
        for root, _, names in os.walk(top):
            for n in names:
                if n.endswith(TEXT_FILES):
                    with open(os.path.join(root, n), encoding='utf-8', errors='ignore') as f:
                        chars.update(c for c in f.read() if ord(c) > 0x7e and c.isprintable())
    return ''.join(sorted(chars))


def tree_hash(h, top):
    for root, dirs, names in os.walk(top):
        dirs.sort()
        for n in sorted(names):
            path = os.path.join(root, n)
            h.update(os.path.relpath(path, top).encode() + b'\0')
            with open(path, 'rb') as f:
                h.update(hashlib.sha256(f.read()).digest())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--generated', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--fonts-out', required=True)
    ap.add_argument('--stamp', required=True)
    ap.add_argument('--assets', required=True)
    ap.add_argument('--sources', nargs='*', default=[])
    a = ap.parse_args()
    mirror(a.generated, a.out)

    text = characters([a.assets] + a.sources)
    cut_dir = os.path.join(a.out, 'fonts')
    os.makedirs(cut_dir, exist_ok=True)
    os.makedirs(a.fonts_out, exist_ok=True)
    for style, name in FACES:
        found = subprocess.run(['fc-match', '-f', '%{file}', 'DejaVu Sans:style=' + style],
                               capture_output=True, text=True).stdout
        if not found or not os.path.isfile(found):
            sys.exit('web: DejaVu Sans %s not found (fonts-dejavu-core)' % style)
        full = os.path.join(a.fonts_out, name)
        if not os.path.exists(full) or not filecmp.cmp(found, full, False):
            shutil.copyfile(found, full)
        cut, chars_file = os.path.join(cut_dir, name), os.path.join(a.fonts_out, name + '.chars')
        key = hashlib.sha256(open(full, 'rb').read() + text.encode()).hexdigest()
        if os.path.exists(cut) and os.path.exists(chars_file) and open(chars_file).read() == key:
            continue
        subprocess.run(['pyftsubset', full, '--text=' + text, '--output-file=' + cut + '.tmp',
                        '--layout-features=*'],
                       check=True, stderr=subprocess.DEVNULL)
        os.replace(cut + '.tmp', cut)
        with open(chars_file, 'w') as f:
            f.write(key)

    h = hashlib.sha256()
    tree_hash(h, a.assets)
    tree_hash(h, a.out)
    digest = h.hexdigest() + '\n'
    old = open(a.stamp).read() if os.path.exists(a.stamp) else ''
    if old != digest:
        with open(a.stamp, 'w') as f:
            f.write(digest)


if __name__ == '__main__':
    main()
