# Sourced by the web scripts: makes Debian's Emscripten (3.1.6) work with the Node.js found on this machine.
# - Its tools load 'acorn' and friends from Debian's node modules folder.
# - Node 18 and later have a built-in fetch that the generated loader and autoconf's run checks trip over.
# - Its cache of system libraries is prebuilt and read-only: nothing is ever downloaded or rebuilt there.
NODE=$(command -v node || echo /usr/bin/node)
export NODE
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
case " ${NODE_OPTIONS:-} " in
  *" --no-experimental-fetch "*) ;;
  *) node --no-experimental-fetch -e 0 >/dev/null 2>&1 && export NODE_OPTIONS="${NODE_OPTIONS:+$NODE_OPTIONS }--no-experimental-fetch" ;;
esac
export EM_NODE_JS=$NODE
