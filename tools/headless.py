"""A client of the headless app over a pipe, which never hangs when the app dies or stalls.

  app = Headless(binary, data_dir, seed=1, args=["--scene", "TesraGame"])
  app.send("frames 5")
  state = app.dump()       # the parsed JSON of one `dump`
  app.quit()               # the exit status
"""
import json
import os
import selectors
import subprocess
import time


class AppDied(Exception):
    """The app ended, stalled or printed something that is not its output."""

    def __init__(self, message, status=None, stderr=""):
        super().__init__(message)
        self.status = status
        self.stderr = stderr


class Headless:
    KEEP_STDERR = 65536  # the tail of the app's stderr kept for messages
    # `mode` picks how the app runs: headless, or a window playing the piped script
    # (["--script", "/dev/stdin"]).
    def __init__(self, binary, data_dir, seed=1, args=(), timeout=60, mode=("--headless",)):
        self.timeout = timeout
        self.lines = []  # every line sent, in order
        self.proc = subprocess.Popen(
            [binary, *mode, "--seed", str(seed), "--data-dir", str(data_dir), *args],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self._out = b""
        self._err = b""
        self._selector = selectors.DefaultSelector()
        self._selector.register(self.proc.stdout, selectors.EVENT_READ, "out")
        self._selector.register(self.proc.stderr, selectors.EVENT_READ, "err")

    def send(self, line):
        self.lines.append(line)
        try:
            self.proc.stdin.write((line + "\n").encode())
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise self._died("the app ended before it read: " + line)

    def dump(self):
        self.send("dump")
        while True:
            line = self._read_line()
            if line.startswith("{"):
                return json.loads(line)

    def quit(self):
        return self.finish("quit")

    def kill(self):
        return self.finish("kill")

    def finish(self, command):
        """Sends `quit` or `kill` and waits for the exit status."""
        self.send(command)
        self.proc.stdin.close()
        deadline = time.monotonic() + self.timeout
        while self.proc.poll() is None:
            self._pump(deadline)
        self._drain()
        return self.proc.returncode

    def stderr(self):
        return self._err.decode(errors="replace")

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            try:
                stream.close()
            except (OSError, ValueError):
                pass
        self._selector.close()

    def _read_line(self):
        deadline = time.monotonic() + self.timeout
        while b"\n" not in self._out:
            if not self._pump(deadline):
                raise self._died("the app ended")
        line, self._out = self._out.split(b"\n", 1)
        return line.decode(errors="replace")

    def _pump(self, deadline):
        """Reads what is there; False once the output has ended."""
        left = deadline - time.monotonic()
        if left <= 0:
            raise self._died(f"no answer within {self.timeout} s")
        events = self._selector.select(min(left, 1.0))
        ended = False
        for key, _ in events:
            chunk = os.read(key.fileobj.fileno(), 65536)
            if key.data == "out":
                self._out += chunk
                ended = ended or not chunk
            else:
                self._err = (self._err + chunk)[-self.KEEP_STDERR:]
        if not events and self.proc.poll() is not None:
            self._drain()
            return b"\n" in self._out
        return not ended

    def _drain(self):
        for stream, name in ((self.proc.stdout, "out"), (self.proc.stderr, "err")):
            try:
                rest = stream.read()
            except (OSError, ValueError):
                rest = b""
            if name == "out":
                self._out += rest or b""
            else:
                self._err += rest or b""

    def _died(self, message):
        if self.proc.poll() is None:
            self.proc.kill()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pass
        self._drain()
        return AppDied(message, self.proc.returncode, self.stderr())
