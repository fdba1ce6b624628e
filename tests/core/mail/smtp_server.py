#!/usr/bin/python3
"""A local SMTP server for the mail tests: AUTH required, optional STARTTLS or SMTPS.

Prints "PORT <n>" when ready; writes every message as <n>.json into OUTDIR;
ends when its standard input closes.
"""
import argparse
import asyncio
import email
import email.header
import email.policy
import email.utils
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, outdir, hang=None, no_auth=False):
        self.outdir = outdir
        self.count = 0
        self.hang = hang
        self.no_auth = no_auth

    def note(self, name, line):
        with open(os.path.join(self.outdir, name), "a") as f:
            f.write(line + "\n")

    async def stop_answering(self, command):
        # Silent until the client gives up; its closing the connection cancels the wait.
        self.note("hang.log", command)
        try:
            await asyncio.sleep(3600)
        except asyncio.CancelledError:
            self.note("closed.log", command)
            raise

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if self.hang == "EHLO":
            await self.stop_answering("EHLO")
        if self.no_auth:
            responses = [r for r in responses if "AUTH" not in r]
        return responses

    async def handle_NOOP(self, server, session, envelope, arg):
        if self.hang == "NOOP":
            await self.stop_answering("NOOP")
        return "250 OK"

    async def handle_QUIT(self, server, session, envelope):
        # One line per session that ended with QUIT, not by a dropped connection.
        with open(os.path.join(self.outdir, "quit.log"), "a") as f:
            f.write("QUIT\n")
        return "221 Bye"

    async def handle_DATA(self, server, session, envelope):
        if self.hang == "DATA":
            await self.stop_answering("DATA")
        self.count += 1
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.compat32)
        out = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "headers": {k: str(v) for k, v in msg.items()},
            "header_names": [k for k, _ in msg.items()],
            "raw": raw.decode("latin-1"),
            # The mailboxes a mail program reads from the From field, names decoded.
            "from_mailboxes": [
                [str(email.header.make_header(email.header.decode_header(name))), addr]
                for name, addr in email.utils.getaddresses(msg.get_all("From", []))],
            "parts": [],
        }
        for part in msg.walk():
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True) or b""
            out["parts"].append({
                "content_type": part.get_content_type(),
                "charset": part.get_content_charset(),
                "encoding": part.get("Content-Transfer-Encoding"),
                "filename": part.get_filename(),
                "payload_hex": payload.hex(),
            })
        path = os.path.join(self.outdir, "%d.json" % self.count)
        with open(path + ".tmp", "w") as f:
            json.dump(out, f)
        os.rename(path + ".tmp", path)
        return "250 OK: queued as %d" % self.count


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("outdir")
    ap.add_argument("--user", default="verein")
    ap.add_argument("--password", default="geheim")
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--smtps", action="store_true", help="TLS from the first byte instead of STARTTLS")
    ap.add_argument("--only-login", action="store_true", help="offer AUTH LOGIN only (password on a line of its own)")
    ap.add_argument("--no-auth", action="store_true", help="offer no AUTH at all; mail is taken without a login")
    ap.add_argument("--hang", choices=["EHLO", "NOOP", "DATA"],
                    help="stop answering at this command (for DATA: once the message is in)")
    args = ap.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False)

    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()

    kwargs = dict(authenticator=authenticator, auth_require_tls=False)
    if args.no_auth:
        kwargs = dict(auth_require_tls=False)
    if args.only_login:
        kwargs.update(auth_exclude_mechanism=["PLAIN"])
    if args.cert:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(args.cert, args.key)
        if args.smtps:
            kwargs.update(ssl_context=ctx)
        else:
            kwargs.update(tls_context=ctx, require_starttls=True, auth_require_tls=True)
    ctl = Controller(Handler(args.outdir, args.hang, args.no_auth), hostname="127.0.0.1", port=port, **kwargs)
    ctl.start()
    print("PORT %d" % port, flush=True)
    try:
        sys.stdin.read()
    finally:
        ctl.stop()


if __name__ == "__main__":
    main()
