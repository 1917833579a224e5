#!/usr/bin/python3
"""A loopback SMTP server for the mail tests (Debian's python3-aiosmtpd).

    smtp_server.py MODE OUTDIR [CERT KEY USER PASSWORD]

MODE: implicit (TLS from the first byte), starttls (STARTTLS required before
AUTH and MAIL), plain (no TLS offered at all), silent (accepts connections and
never answers). Listens on an ephemeral port of 127.0.0.1 and prints
"PORT <n>" once it listens; every mail received is written to OUTDIR as
mail<n>.eml, its envelope first. Ends when its standard input closes.
"""
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Keeper:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.out, "mail%d.eml" % self.count)
        with open(path + ".part", "wb") as f:
            f.write(b"X-Envelope-From: " + envelope.mail_from.encode() + b"\r\n")
            f.write(b"X-Envelope-To: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n")
            f.write(envelope.original_content)
        os.rename(path + ".part", path)
        return "250 OK"


def authenticator(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        # handled=False: the server answers a refusal with its own 535.
        return AuthResult(success=ok, handled=False)
    return check


async def main():
    mode, out = sys.argv[1], sys.argv[2]
    cert, key, user, password = (sys.argv[3:7] + [None] * 4)[:4]
    loop = asyncio.get_running_loop()
    context = None
    if cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
    keeper = Keeper(out)

    if mode == "silent":
        async def hold(reader, writer):
            await reader.read()  # never answers; the client gives up
            writer.close()
        server = await asyncio.start_server(hold, "127.0.0.1", 0)
    else:
        def factory():
            if mode == "implicit":
                return SMTP(keeper, authenticator=authenticator(user, password),
                            auth_require_tls=False)
            if mode == "starttls":
                return SMTP(keeper, tls_context=context, require_starttls=True,
                            authenticator=authenticator(user, password))
            return SMTP(keeper, authenticator=authenticator(user or "", password or ""),
                        auth_require_tls=True)
        server = await loop.create_server(factory, "127.0.0.1", 0,
                                          ssl=context if mode == "implicit" else None)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


asyncio.run(main())
