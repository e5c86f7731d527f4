#!/usr/bin/env python3
"""Chipmate beside mc and dialog on the same 80 x 25 pseudo-terminal, in one run.

For each program: the time from exec to its first complete frame (a text of its status or
button line on the screen), its wake-ups per second while idle (voluntary context switches),
the bytes it sends for one highlight move in a menu, and for chipmate and mc the bytes for
opening a dialog; with each, the cells that change on the screen (all the program's output
replayed by libvterm, a blank counted as changed only when its background shows another
colour). Chipmate runs against the emulator with a CM.SET in place, so no start-up message
stands in front of the menu. usage: bench/tui_compare.py BUILD_DIR [RUNS]
"""
import ctypes, ctypes.util, fcntl, os, pty, select, shutil, signal, struct, subprocess, sys
import tempfile, termios, time

build = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
work = tempfile.mkdtemp(prefix='tui-compare-')


def spawn(argv, env_extra, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        env = dict(os.environ, TERM='xterm-256color', LC_ALL='C.UTF-8', **env_extra)
        os.execvpe(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 80, 0, 0))
    return pid, fd


def read_until(fd, marker, seconds):
    buf = b''
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        r, _, _ = select.select([fd], [], [], 0.02)
        if r:
            try:
                buf += os.read(fd, 65536)
            except OSError:
                break
            if marker in buf:
                return buf, True
    return buf, False


def drain(fd, quiet=0.3, limit=3.0):
    """Bytes until the program has been quiet for `quiet` seconds."""
    buf = b''
    end = time.monotonic() + limit
    last = time.monotonic()
    while time.monotonic() < end and time.monotonic() - last < quiet:
        r, _, _ = select.select([fd], [], [], 0.02)
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            buf += chunk
            last = time.monotonic()
    return buf


class Colour(ctypes.Structure):
    _fields_ = [('type', ctypes.c_uint8), ('a', ctypes.c_uint8), ('b', ctypes.c_uint8),
                ('c', ctypes.c_uint8)]


class Attrs(ctypes.Structure):
    _fields_ = [('bold', ctypes.c_uint, 1), ('underline', ctypes.c_uint, 2),
                ('italic', ctypes.c_uint, 1), ('blink', ctypes.c_uint, 1),
                ('reverse', ctypes.c_uint, 1), ('strike', ctypes.c_uint, 1),
                ('font', ctypes.c_uint, 4), ('dwl', ctypes.c_uint, 1), ('dhl', ctypes.c_uint, 2)]


class ScreenCell(ctypes.Structure):
    _fields_ = [('chars', ctypes.c_uint32 * 6), ('width', ctypes.c_char), ('attrs', Attrs),
                ('fg', Colour), ('bg', Colour)]


class Pos(ctypes.Structure):
    _fields_ = [('row', ctypes.c_int), ('col', ctypes.c_int)]


def load_vterm():
    name = ctypes.util.find_library('vterm')
    if name is None:
        return None
    lib = ctypes.CDLL(name)
    lib.vterm_new.restype = ctypes.c_void_p
    lib.vterm_obtain_screen.restype = ctypes.c_void_p
    lib.vterm_obtain_screen.argtypes = [ctypes.c_void_p]
    lib.vterm_set_utf8.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_screen_reset.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_screen_enable_altscreen.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.vterm_input_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.vterm_screen_get_cell.argtypes = [ctypes.c_void_p, Pos, ctypes.POINTER(ScreenCell)]
    lib.vterm_free.argtypes = [ctypes.c_void_p]
    return lib


VTERM = load_vterm()


def colour(c):
    return (c.type, c.a) if c.type & 1 else (c.type, c.a, c.b, c.c)


def looks(stream):
    """What each cell of the screen shows after `stream`: its glyph and, for a blank, only
    the colour that shows (the background, or in reverse video the foreground)."""
    vt = VTERM.vterm_new(25, 80)
    VTERM.vterm_set_utf8(vt, 1)
    screen = VTERM.vterm_obtain_screen(vt)
    VTERM.vterm_screen_enable_altscreen(screen, 1)
    VTERM.vterm_screen_reset(screen, 1)
    VTERM.vterm_input_write(vt, stream, len(stream))
    shown = []
    for row in range(25):
        for col in range(80):
            cell = ScreenCell()
            VTERM.vterm_screen_get_cell(screen, Pos(row, col), ctypes.byref(cell))
            glyph = cell.chars[0] or 32
            a = cell.attrs
            if glyph == 32:
                shown.append((32, a.reverse, colour(cell.fg if a.reverse else cell.bg)))
            else:
                shown.append((glyph, a.bold, a.reverse, a.underline, colour(cell.fg),
                              colour(cell.bg)))
    VTERM.vterm_free(vt)
    return shown


def cells_changed(before, after):
    if VTERM is None:
        return None
    return sum(1 for a, b in zip(looks(before), looks(before + after)) if a != b)


def switches(pid):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith('voluntary_ctxt_switches'):
                return int(line.split()[1])
    return 0


def stop(pid, fd):
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)


def chipmate_setup():
    emu = subprocess.Popen([build + '/tools/emulator/cm-emulator', '--type', '5'],
                           stdout=subprocess.PIPE, text=True)
    line = emu.stdout.readline()
    path = line.split()[1]
    home = os.path.join(work, 'chipmate')
    os.makedirs(home, exist_ok=True)
    env = {'CMFILES': build + '/data/', 'CMCOM1': path}
    # A first run writes CM.SET (Esc closes the start-up message, Alt-X and Enter exit).
    pid, fd = spawn([build + '/chipmate'], env, home)
    read_until(fd, b'defaults installed', 10)
    for keys in (b'\x1b', b'\x1bx', b'\r'):
        drain(fd, 0.4)
        os.write(fd, keys)
    drain(fd, 0.5)
    stop(pid, fd)
    return emu, env, home


PROGRAMS = {
    # name: (argv, marker of a complete first frame, keys before the highlight move,
    #        highlight key, (keys that lead to a dialog from the idle screen, the key that
    #        opens it))
    # Chipmate: Alt-O opens Options, Enter its first item, Programmer Type.
    'chipmate': ([build + '/chipmate'], b'Select menu with Alt', b'\x1bs', b'\x1b[B',
                 (b'\x1bo', b'\r')),
    # mc switches the terminal to application cursor keys: Down is ESC O B there. F9 opens
    # its menu bar and the first Down its pull-down; F7 opens the Make directory dialog.
    'mc': (['mc', '--nosubshell', '--nocolor'], b'Quit', b'\x1b[20~\x1bOB', b'\x1bOB',
           (b'', b'\x1b[18~')),
    # dialog too: a Down of ESC [ B would be read as Esc, and dialog would end.
    'dialog': (['dialog', '--menu', 'Choose', '20', '60', '10', '1', 'one', '2', 'two', '3',
                'three'], b'Cancel', b'', b'\x1bOB', None),
}


def measure(name, env, cwd):
    argv, marker, before, move, dialog_keys = PROGRAMS[name]
    frames, wakes, moves, dialogs = [], [], [], []
    move_cells = dialog_cells = None
    for _ in range(runs):
        start = time.monotonic()
        pid, fd = spawn(argv, env, cwd)
        stream, ok = read_until(fd, marker, 10)
        if not ok:
            stop(pid, fd)
            continue
        frames.append((time.monotonic() - start) * 1000)
        stream += drain(fd, 0.5)
        a = switches(pid)
        stream += drain(fd, 3.0, 3.0)
        wakes.append((switches(pid) - a) / 3.0)
        for key in (before[:5], before[5:]) if name == 'mc' else (before,):
            if key:
                os.write(fd, key)
                stream += drain(fd, 0.5)
        os.write(fd, move)
        moved = drain(fd, 0.5)
        moves.append(len(moved))
        move_cells = cells_changed(stream, moved)
        stream += moved
        if dialog_keys:
            os.write(fd, b'\x1b' if name == 'chipmate' else b'\x1b\x1b')  # close the menu
            stream += drain(fd, 1.5)
            lead, key = dialog_keys
            if lead:
                os.write(fd, lead)
                stream += drain(fd, 0.5)
            os.write(fd, key)
            opened = drain(fd, 0.6)
            dialogs.append(len(opened))
            dialog_cells = cells_changed(stream, opened)
        stop(pid, fd)
    med = lambda v: sorted(v)[len(v) // 2] if v else float('nan')
    return (med(frames), med(wakes), med(moves), move_cells,
            (med(dialogs) if dialogs else None), dialog_cells)


emulator, chip_env, chip_home = chipmate_setup()
mc_home = os.path.join(work, 'mc')
os.makedirs(mc_home, exist_ok=True)
print('program    first frame ms  idle wake-ups/s  highlight move B (cells)  '
      'open dialog B (cells)')
shown = lambda n: '-' if n is None else str(n)
for name, env, cwd in (('chipmate', chip_env, chip_home), ('mc', {'HOME': mc_home}, mc_home),
                       ('dialog', {}, work)):
    frame, wake, move, move_cells, dialog, dialog_cells = measure(name, env, cwd)
    print('%-10s %14.1f  %15.1f  %16d %8s  %13s %7s' % (
        name, frame, wake, move, '(%s)' % shown(move_cells), shown(dialog),
        '(%s)' % shown(dialog_cells) if dialog is not None else ''))
emulator.kill()
shutil.rmtree(work, ignore_errors=True)
