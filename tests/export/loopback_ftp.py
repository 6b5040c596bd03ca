"""A loopback FTP server for the upload tests.

Serves ROOT to the user "u" (password given on the command line), to "norename", whose
renames are refused, and to "stall", whose uploads are never answered. A second socket accepts connections and never greets. Every command a
client sends is appended to ROOT/../commands.log (the password masked). Prints the two ports
on one line once both listen, then serves until killed.
"""
import logging
import socket
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.WARNING)

root, password, log_path = sys.argv[1], sys.argv[2], sys.argv[3]


class LoggingHandler(FTPHandler):
    def pre_process_command(self, line, cmd, arg):
        with open(log_path, "a", encoding="utf-8") as log:
            log.write(("PASS ***" if cmd == "PASS" else line) + "\n")
        return super().pre_process_command(line, cmd, arg)

    def ftp_STOR(self, file, mode="w"):
        if self.username == "stall":
            return  # never answers: the client must give up by itself
        return super().ftp_STOR(file, mode)

    def ftp_RNTO(self, path):
        if self.username == "norename":
            self.respond("550 Rename refused.")
            return
        return super().ftp_RNTO(path)


authorizer = DummyAuthorizer()
authorizer.add_user("u", password, root, perm="elradfmw")
authorizer.add_user("norename", password, root, perm="elradfmw")
authorizer.add_user("stall", password, root, perm="elradfmw")
LoggingHandler.authorizer = authorizer
LoggingHandler.auth_failed_timeout = 0  # the 530 at once: the tests wait for nothing

server = FTPServer(("127.0.0.1", 0), LoggingHandler)
silent = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
silent.bind(("127.0.0.1", 0))
silent.listen(8)
held = []


def accept_silently():
    while True:
        conn, _ = silent.accept()
        held.append(conn)  # kept open, never answered


threading.Thread(target=accept_silently, daemon=True).start()
print(server.socket.getsockname()[1], silent.getsockname()[1], flush=True)
server.serve_forever(handle_exit=False)
