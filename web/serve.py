#!/usr/bin/env python3
"""Serves the browser build's dist/ folder on 127.0.0.1: python3 serve.py DIST_DIR PORT
(PORT 0: a free one). Prints the page's address, then serves until stopped.

Only the regular files directly inside DIST_DIR are served: no directory listings, nothing
above or beside the folder (a path that leaves it, a hidden file, a link out of it is refused).
"""
import http.server
import os
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
}


def make_handler(root):
    files = {n for n in os.listdir(root) if not n.startswith('.') and os.path.isfile(os.path.join(root, n))
             and not os.path.islink(os.path.join(root, n))}

    class Handler(http.server.BaseHTTPRequestHandler):
        server_version = 'shaadi-saga'
        sys_version = ''

        def log_message(self, fmt, *args):
            if os.environ.get('SAGA_SERVE_LOG'):
                super().log_message(fmt, *args)

        def resolve(self):
            raw = urllib.parse.urlsplit(self.path).path
            name = urllib.parse.unquote(raw)
            if name == '/':
                return 'index.html'
            name = name[1:] if name.startswith('/') else None
            # One plain file name of the folder, nothing else.
            if not name or '/' in name or '\\' in name or name not in files:
                return None
            return name

        def send_file(self, body_too):
            name = self.resolve()
            if name is None:
                self.send_error(404, 'Not found')
                return
            with open(os.path.join(root, name), 'rb') as f:
                body = f.read()
            self.send_response(200)
            self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
            self.send_header('Content-Length', str(len(body)))
            # The worker has its own cache; the browser must always ask for a new worker.
            self.send_header('Cache-Control', 'no-cache')
            self.end_headers()
            if body_too:
                self.wfile.write(body)

        def do_GET(self):
            self.send_file(True)

        def do_HEAD(self):
            self.send_file(False)

    return Handler


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        print('usage: serve.py DIST_DIR PORT', file=sys.stderr)
        return 2
    root = os.path.realpath(sys.argv[1])
    if not os.path.isfile(os.path.join(root, 'index.html')):
        print(f'serve.py: {root} holds no index.html (build the web version first)', file=sys.stderr)
        return 1
    server = http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[2])), make_handler(root))
    print(f'Shaadi Saga is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops the server)',
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
