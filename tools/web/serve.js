// A static file server for the browser build, on the loopback address unless told otherwise.
//   node tools/web/serve.js DIR [PORT] [--lan] [--https CERT KEY]
//   PORT 0: any free port; the chosen one is printed ("serving http://127.0.0.1:PORT/" once it listens).
//   --lan: on every address of the machine (a phone on the local network); --https: over TLS with that
//   certificate and key (PEM files), which a phone needs for offline play and "Add to Home screen".
// Also used by tools/web/test.js.
// Like a web host would, it sends files gzipped to a browser that takes that (made once per file version
// and kept in memory), with an ETag so that a browser checking its copy gets a short "not modified".
'use strict';
const http = require('http');
const https = require('https');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.ttc': 'font/collection',
  '.ogg': 'audio/ogg',
};

const gzipped = new Map();  // file -> { tag, body }: the gzipped copy of one version of a file
function gzipOf(file, tag, cb) {
  const kept = gzipped.get(file);
  if (kept && kept.tag === tag) return cb(null, kept.body);
  fs.readFile(file, (err, data) => {
    if (err) return cb(err);
    zlib.gzip(data, { level: 9 }, (zerr, body) => {
      if (zerr) return cb(zerr);
      gzipped.set(file, { tag, body });
      cb(null, body);
    });
  });
}

function serve(dir, port, onListening, options = {}) {
  const root = path.resolve(dir);
  const handler = (req, res) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end('bad address');
      return;
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.resolve(root, '.' + pathname);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end('outside the served folder');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const tag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: tag,
        Vary: 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers).end();
        return;
      }
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        gzipOf(file, tag, (gerr, body) => {
          if (gerr) {
            res.writeHead(500, { 'Content-Type': 'text/plain' }).end('cannot read the file');
            return;
          }
          res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
          res.end(req.method === 'HEAD' ? undefined : body);
        });
        return;
      }
      res.writeHead(200, { ...headers, 'Content-Length': st.size });
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      fs.createReadStream(file).on('error', () => res.destroy()).pipe(res);
    });
  };
  const server = options.tls ? https.createServer(options.tls, handler) : http.createServer(handler);
  server.listen(port, options.host || '127.0.0.1', () => onListening(server.address().port));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  const lan = args.includes('--lan');
  const h = args.indexOf('--https');
  let tls = null;
  if (h >= 0) {
    try {
      tls = { cert: fs.readFileSync(args[h + 1]), key: fs.readFileSync(args[h + 2]) };
    } catch (e) {
      console.error(`serve.js: --https CERT KEY: ${e.message}`);
      process.exit(2);
    }
    args.splice(h, 3);
  }
  const plain = args.filter((a) => a !== '--lan');
  const dir = plain[0];
  const port = Number(plain[1] || 8080);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html')) || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.js DIR [PORT] [--lan] [--https CERT KEY]   (DIR holds index.html; build it with ./dev web)');
    process.exit(2);
  }
  const scheme = tls ? 'https' : 'http';
  const server = serve(dir, port, (p) => {
    if (!lan) { console.log(`serving ${scheme}://127.0.0.1:${p}/`); return; }
    const addresses = Object.values(require('os').networkInterfaces()).flat()
      .filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => `${scheme}://${a.address}:${p}/`);
    console.log(`serving on the local network: ${addresses.join(' ') || `port ${p}`}`);
  }, { host: lan ? '0.0.0.0' : '127.0.0.1', tls });
  server.on('error', (e) => {
    console.error(`serve.js: ${e.message}`);
    process.exit(1);
  });
}
