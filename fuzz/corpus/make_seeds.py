#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets (run from anywhere)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

EXT = {  # extended keys: 0 and the scan code
    'F1': 59, 'F2': 60, 'F3': 61, 'F4': 62, 'F5': 63, 'F7': 65, 'F9': 67, 'F10': 68,
    'Home': 71, 'Up': 72, 'PgUp': 73, 'Left': 75, 'Right': 77, 'End': 79, 'Down': 80,
    'PgDn': 81, 'Ins': 82, 'Del': 83,
}
PLAIN = {'Enter': 13, 'Esc': 27, 'Backspace': 8, 'CtrlZ': 26, 'CtrlY': 25}


POINTER_ACTIONS = {'down': 0, 'move': 1, 'up': 2}


def pointer(word):
    """ptr:ACTION:X,Y (ptr2: for the secondary button) as the drive's feed takes it."""
    head, action, at = word.split(':')
    x, y = (int(v) for v in at.split(','))
    return bytes([255, POINTER_ACTIONS[action] + (3 if head == 'ptr2' else 0)]) + struct.pack('<HH', x, y)


def keys(text):
    out = bytearray()
    for word in text.split():
        if word.startswith('ptr'):
            out += pointer(word)
            continue
        name, _, count = word.partition('*')
        n = int(count) if count else 1
        if name in EXT:
            one = bytes([0, EXT[name]])
        elif name in PLAIN:
            one = bytes([PLAIN[name]])
        else:
            one = name.encode('cp437')
        out += one * n
    return bytes(out)


def record(f, d, fr, dr):
    return struct.pack('<hhhh', f, d, fr, dr)


def write(target, name, data):
    d = os.path.join(HERE, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), 'wb') as f:
        f.write(data)


def quantity(v):
    out = [v & 0x7F]
    while v > 0x7F:
        v >>= 7
        out.insert(0, 0x80 | (v & 0x7F))
    return bytes(out)


def midi(fmt, division, tracks):
    """A MIDI file of the tracks, each a list of (delta, event bytes)."""
    out = b'MThd' + struct.pack('>IHHH', 6, fmt, len(tracks), division)
    for events in tracks:
        body = b''.join(quantity(d) + bytes(e) for d, e in events)
        out += b'MTrk' + struct.pack('>I', len(body)) + body
    return out


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def png(width, height, colour, depth, rows, interlace=0, extra=b'', level=6):
    """A PNG from raw rows (each with its filter byte), in one IDAT."""
    head = chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, interlace))
    return b'\x89PNG\r\n\x1a\n' + head + extra + chunk(b'IDAT', zlib.compress(rows, level)) + chunk(b'IEND', b'')


def plain_rows(width, height, bytes_per_row, seed):
    return b''.join(bytes([y % 5]) + bytes((x * 7 + y * seed) % 256 for x in range(bytes_per_row)) for y in range(height))


def main():
    # melody_load: files as the editor writes them and as it never does.
    write('melody_load', 'empty', b'')
    write('melody_load', 'one_note', record(440, 250, 418, 428))
    write('melody_load', 'three_and_trailing', record(440, 250, 418, 428) + record(500, 0, 415, 440) +
          record(8570, 8560, 11, 11) + b'\x01\x02\x03\x04\x05')
    write('melody_load', 'wild_values', record(-32768, -1, 32767, -5) + record(0, 32767, 0, 479))
    write('melody_load', 'over_600', b''.join(record(100 + n, n % 7, 440 - n % 400, 430) for n in range(603)))

    # key_script: the token kinds, good and bad.
    for i, text in enumerate([
        'F1 Up Esc F5 Right*3 Enter Esc',
        'Shift+F1 Ctrl+F4 Alt+X Ctrl+Left Alt+1 Shift+Tab',
        '"hola mundo" q Q ; ? #0 #255 pause:100 snap:out.png',
        '"\u00f3\u00e1\u00ed" Space*10 Backspace Tab Ins Del Home End PgUp PgDn',
        'F13 #256 pause:x "unterminated',
        'Right*0 Right*1000001 Alt+F13 snap:',
        'ptr:down:100,200 ptr:move:150,210 ptr:up:700,-3 ptr2:down:0,0 ptr2:up:639,479',
        'ptr:down:1 ptr:left:1,2 ptr:down:1,2,3 ptr3:up:1,1 ptr:up:123456,1',
    ]):
        write('key_script', 'script%d' % i, text.encode('utf-8'))

    # paint_keys: header byte (seed << 3 | demonstration cycles), then keys.
    paint = [
        (0x08, 'F1 Up Up Esc F2 Down Esc F3 Left Esc F5 Right*3 Down*2 Del Right Ins Esc'),
        (0x11, 'x F4 Right Esc F5 Enter Right*20 Enter Esc Esc'),
        (0x1a, 'F4 Right Right Esc F5 Right*5 Enter Down*30 Enter Left Enter Esc'),
        (0x23, 'F4 Right*3 Esc F5 Enter Right*40 Enter Down*20 Enter Esc'),
        (0x2c, 'F4 Right*4 Esc F5 Home*10 Enter PgDn*30 Enter Esc'),
        (0x35, 'F1 Down Esc F2 Down*3 Esc F4 Right*5 Esc F5 Enter End*50 Enter Esc'),
        (0x3e, 'F4 Right*6 Esc F5 Up*300 Left*300 Enter Down*400 Right*600 Enter Esc'),
        (0x40, 'F4 Left Esc'),
        (0x48, ';>?HKPM<=Esc F4 Up Esc'),
        # By hand: a press ends the demonstration; a drag in the menu draws with the pen, a tap on a
        # colour opens its panel, the canvas closes it and draws a line, the secondary button leaves.
        (0x50, 'ptr:down:300,200 ptr:up:300,200 ptr:down:200,100 ptr:move:260,140 ptr:move:300,90 ptr:up:310,95 '
               'ptr:down:15,70 ptr:up:15,70 ptr:down:400,300 ptr:up:500,350 CtrlZ ptr2:down:5,5 ptr2:up:5,5'),
        (0x58, 'F4 Right*3 Esc ptr:down:300,200 ptr:up:350,230 ptr:down:320,260 ptr:up:320,260 '
               'ptr:down:470,460 ptr:down:440,430 ptr:down:440,430 ptr:down:30,270 ptr:up:30,270 Esc'),
    ]
    for i, (head, text) in enumerate(paint):
        write('paint_keys', 'keys%d' % i, bytes([head]) + keys(text))

    # tunedit_keys: header bytes (patience index << 5 | fault << 2 | start,
    # then N - 1 of the fault), a melody file behind a 2-byte length for
    # starts 2 and 3, then keys.
    melody = record(440, 250, 418, 428) + record(500, 0, 415, 440) + record(-7, 9000, 600, 3)
    tunedit = [
        (0x00, 0, b'', 'Right Up Up F1 F2 Down F10 Up F1 F7 Left End Home Esc'),
        (0x01, 0, b'', 'F10 Up*3 Right F7 q Right*5 Down s c Esc'),
        (0x62, 0, melody, 'Up Right Down Right F1 F2 F10 Up Down Right F7 q PgDn Esc'),
        (0xe2, 0, melody, 'F9 Right F10 Up*2 c d f Esc'),
        (0x42, 0, melody, 'i PgUp o Right Up q O G A a Del S Esc'),
        (0x00, 0, b'', 'Left Home End Right Down F2 F10 Down F2 Esc'),
        (0x12, 0, melody, 'F10 Up q Right Up q Esc'),        # create fails
        (0x16, 1, melody, 'F10 Up Right Up q Up q Esc'),    # record 2 fails
        (0x1a, 0, melody, 'F10 Up q Esc'),                  # commit fails
        (0x1e, 4, melody, 'i Right i Esc'),                 # print line 5 fails
        # By hand, and the notes moved and taken back.
        (0x02, 0, melody, 'ptr:down:45,300 ptr:move:45,250 ptr:move:90,200 ptr:up:120,5 ptr:down:350,3 '
                          'ptr:down:60,445 ptr:move:100,450 ptr:up:100,450 CtrlZ CtrlZ CtrlY Esc'),
        (0x02, 0, melody, 'Right Ins R r Backspace CtrlZ*3 CtrlY Right Ins CtrlZ CtrlZ CtrlZ CtrlZ CtrlZ o CtrlZ Esc'),
    ]
    for i, (head, n, file, text) in enumerate(tunedit):
        data = bytes([head, n])
        if head & 3 >= 2:
            data += struct.pack('<H', len(file)) + file
        write('tunedit_keys', 'keys%d' % i, data + keys(text))

    # midi_read: a byte naming the track (0: all, bits 0-1) and the import's
    # options (bits 2-3; bits 4-7 a channel), then the file.
    end = (0, [0xFF, 0x2F, 0])
    tempo = (0, [0xFF, 0x51, 3, 0x07, 0xA1, 0x20])
    seeds = {
        'demo_like': (0, midi(0, 500, [[(0, [0xFF, 3, 4]), (0, list(b'DEMO')), tempo, (0, [0xC0, 80]),
                                        (0, [0xB0, 101, 0]), (0, [0xB0, 100, 0]), (0, [0xB0, 6, 2]),
                                        (0, [0xE0, 0x65, 0x3F]), (0, [0x90, 76, 100]), (450, [0x80, 76, 64]),
                                        (30, [0x90, 74, 100]), (450, [0x80, 74, 64]), end]])),
        'format1_tempo_map': (0, midi(1, 96, [[tempo, (96, [0xFF, 0x51, 3, 0x0F, 0x42, 0x40]), end],
                                              [(0, [0x90, 60, 90]), (48, [0x90, 64, 90]), (48, [64, 0]),
                                               (48, [0x80, 60, 0]), (0, [0x99, 38, 100]), end]])),
        'track_two': (2, midi(1, 480, [[(0, [0x90, 81, 1]), (480, [0x80, 81, 0]), end],
                                       [(10, [0x91, 69, 1]), (20, [0x81, 69, 0]), (5, [0xF0, 2, 1, 0xF7]), end]])),
        'smpte': (0, midi(0, 0xE728, [[(0, [0x90, 69, 1]), (123, [0x80, 69, 0]), end]])),
        'format2': (0, midi(2, 500, [[end]])),
        'tempo_zero': (0, midi(0, 500, [[(0, [0xFF, 0x51, 3, 0, 0, 0]), end]])),
        'truncated': (0, midi(0, 500, [[(0, [0x90, 69, 1]), (100, [0x80, 69, 0]), end]])[:-4]),
        'struck_again': (0, midi(0, 480, [[(0, [0x90, 67, 90]), (480, [0x90, 67, 90]), (0, [0x80, 67, 0]),
                                           (480, [0x80, 67, 0]), (0, [0x90, 69, 90]), (100, [0x90, 69, 90]),
                                           (0, [0x80, 69, 0]), (0, [0x80, 69, 0]), end]])),
        'bends': (0, midi(0, 500, [[(0, [0xB0, 101, 0]), (0, [0xB0, 100, 0]), (0, [0xB0, 6, 12]),
                                    (0, [0x90, 69, 90]), (0, [0xE0, 0, 0x50])] +
                                   [(3, [0xE0, 0, 0x40 + n]) for n in range(20)] +
                                   [(50, [0xB0, 6, 2]), (0, [0xB0, 121, 0]), (10, [0xB0, 123, 0]), end]])),
        'running_past_meta': (0, midi(0, 500, [[(0, [0x90, 60, 90]), (0, [0xFF, 1, 2, 0x41, 0x42]),
                                                (100, [60, 0]), (0, [0xF0, 2, 0x7E, 0xF7]), (0, [62, 90]),
                                                (100, [62, 0]), end]])),
        'patterns': (0, midi(2, 96, [[tempo, (0, [0x90, 72, 80]), (96, [0x80, 72, 0]), end],
                                     [(0, [0x91, 76, 80]), (48, [0x81, 76, 0]), end]])),
        'drums_only': (0, midi(0, 500, [[(0, [0x99, 38, 100]), (100, [0x89, 38, 0]), end]])),
        'options': (0b00110111 & 0xFF, midi(1, 500, [[(7000, [0x90, 69, 90]), (0, [0x92, 76, 90]),
                                                     (500, [0x82, 76, 0]), (500, [0x80, 69, 0]), end]] * 3)),
        'long_time': (0, b'MThd' + struct.pack('>IHHH', 6, 0, 1, 500) + b'MTrk' + struct.pack('>I', 9) +
                      bytes([0x81, 0x81, 0x81, 0x81, 0x81, 0, 0x90, 69, 90])),
    }
    for name, (track, data) in seeds.items():
        write('midi_read', name, bytes([track]) + data)

    # ringtone_read: texts good and bad.
    for i, text in enumerate([
        'tune:d=4,o=5,b=63:8c6,8p,4e6',
        'x::a,a#,b,p,32p,c.,d#.7,16f8.',
        ' spaced : D = 8 , O = 4 , B = 200 :\r\n 4C , 4p ,\n 2g# \n',
        'Bad:d=3,q=1:c,,h',
        'long:b=999:' + ','.join('32c%d' % (n % 10) for n in range(50)),
        'one:d=4,o=5,b=120:c,d\r\n\r\ntwo:d=8:e,f,\n g\nthree:d=4:x',
        'high:d=4,o=9:b,a,c0,p,p',
        'r:d=4:c,\x1b]0;t\x07\x1b[2J,d',
    ]):
        write('ringtone_read', 'text%d' % i, text.encode('utf-8'))

    # picture_load: a first byte (bit 0: the checksums are put right), then
    # a file. PNGs of each colour type and depth, interlaced, with
    # transparency and gamma; a screen as paint saves it; damage; a huge header.
    pictures = {
        'grey1': png(13, 7, 0, 1, plain_rows(13, 7, 2, 3)),
        'grey16_trns': png(5, 4, 0, 16, plain_rows(5, 4, 10, 5), extra=chunk(b'tRNS', b'\x01\x02')),
        'rgb8': png(9, 6, 2, 8, plain_rows(9, 6, 27, 1), extra=chunk(b'gAMA', struct.pack('>I', 45455))),
        'rgb16_trns': png(4, 3, 2, 16, plain_rows(4, 3, 24, 9), extra=chunk(b'tRNS', b'\0\1\0\2\0\3')),
        'palette4': png(11, 5, 3, 4, plain_rows(11, 5, 6, 2),
                        extra=chunk(b'PLTE', bytes(range(30))) + chunk(b'tRNS', b'\x00\x80')),
        'palette8_interlaced': png(17, 9, 3, 8, plain_rows(17, 9, 17, 4), interlace=1,
                                   extra=chunk(b'PLTE', bytes(range(0, 255, 3))[:3 * 40])),
        'grey_alpha8': png(6, 6, 4, 8, plain_rows(6, 6, 12, 7)),
        'rgba16_interlaced': png(7, 5, 6, 16, plain_rows(7, 5, 56, 3), interlace=1),
        'paint_area': png(573, 393, 3, 4, b''.join(b'\0' + bytes([0x0F * (y % 17 == 0)]) * 287 for y in range(393)),
                          extra=chunk(b'PLTE', bytes(48)), level=9),
        'huge_header': b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 20000, 20000, 8, 2, 0, 0, 0)) +
                       chunk(b'IDAT', zlib.compress(b'')) + chunk(b'IEND', b''),
    }
    for name, data in pictures.items():
        write('picture_load', name, b'\x01' + data)
    write('picture_load', 'damaged_crc', b'\x00' + pictures['rgb8'][:40] + b'X' + pictures['rgb8'][41:])
    write('picture_load', 'cut_short', b'\x01' + pictures['rgb8'][:-30])
    write('picture_load', 'not_png', b'\x00GIF89a')


if __name__ == '__main__':
    main()
