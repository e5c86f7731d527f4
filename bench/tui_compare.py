#!/usr/bin/env python3
"""Chipmate beside mc and dialog on the same 80 x 25 pseudo-terminal, in one run.

For each program: the time from exec to its first complete frame (a text of its status or
button line on the screen), its wake-ups per second while idle (voluntary context switches),
the bytes it sends for one highlight move in a menu, and for chipmate and mc the bytes for
opening a dialog. Chipmate runs against the emulator with a CM.SET in place, so no start-up
message stands in front of the menu. usage: bench/tui_compare.py BUILD_DIR [RUNS]
"""
import fcntl, os, pty, select, shutil, signal, struct, subprocess, sys, tempfile, termios, time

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
    #        highlight key, keys that open a dialog from the idle screen)
    'chipmate': ([build + '/chipmate'], b'Select menu with Alt', b'\x1bs', b'\x1b[B', b'\x1bo\r'),
    # mc switches the terminal to application cursor keys: Down is ESC O B there. F9 opens
    # its menu bar and the first Down its pull-down; F7 opens the Make directory dialog.
    'mc': (['mc', '--nosubshell', '--nocolor'], b'Quit', b'\x1b[20~\x1bOB', b'\x1bOB',
           b'\x1b[18~'),
    'dialog': (['dialog', '--menu', 'Choose', '20', '60', '10', '1', 'one', '2', 'two', '3',
                'three'], b'Cancel', b'', b'\x1b[B', None),
}


def measure(name, env, cwd):
    argv, marker, before, move, dialog_keys = PROGRAMS[name]
    frames, wakes, moves, dialogs = [], [], [], []
    for _ in range(runs):
        start = time.monotonic()
        pid, fd = spawn(argv, env, cwd)
        _, ok = read_until(fd, marker, 10)
        if not ok:
            stop(pid, fd)
            continue
        frames.append((time.monotonic() - start) * 1000)
        drain(fd, 0.5)
        a = switches(pid)
        drain(fd, 3.0, 3.0)
        wakes.append((switches(pid) - a) / 3.0)
        for key in (before[:5], before[5:]) if name == 'mc' else (before,):
            if key:
                os.write(fd, key)
                drain(fd, 0.5)
        os.write(fd, move)
        moves.append(len(drain(fd, 0.5)))
        if dialog_keys:
            os.write(fd, b'\x1b' if name == 'chipmate' else b'\x1b\x1b')  # close the menu
            drain(fd, 1.5)
            os.write(fd, dialog_keys)
            dialogs.append(len(drain(fd, 0.6)))
        stop(pid, fd)
    med = lambda v: sorted(v)[len(v) // 2] if v else float('nan')
    return med(frames), med(wakes), med(moves), (med(dialogs) if dialogs else None)


emulator, chip_env, chip_home = chipmate_setup()
mc_home = os.path.join(work, 'mc')
os.makedirs(mc_home, exist_ok=True)
print('program    first frame ms  idle wake-ups/s  highlight move B  open dialog B')
for name, env, cwd in (('chipmate', chip_env, chip_home), ('mc', {'HOME': mc_home}, mc_home),
                       ('dialog', {}, work)):
    frame, wake, move, dialog = measure(name, env, cwd)
    print('%-10s %14.1f  %15.1f  %16d  %13s' % (name, frame, wake, move,
                                                 '-' if dialog is None else str(dialog)))
emulator.kill()
shutil.rmtree(work, ignore_errors=True)
