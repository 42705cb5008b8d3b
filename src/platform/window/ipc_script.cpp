#include "platform/window/ipc_script.hpp"

namespace korvane::platform::window {
namespace {

// The key is spliced in where @KEY@ stands. The functions that see the key are taken before any page script
// runs, so the page cannot wrap them. Names of the form "plugin:GROUP|OPERATION" are platform operations.
// Every message names its document by a random id, so that messages of a page being replaced are told apart;
// an open request that the native side drops (it answers with no text) ends that document's polling.
constexpr std::string_view kScript = R"js((() => {
  'use strict';
  const key = '@KEY@';
  const port = window.webkit.messageHandlers.korvane;
  const post = port.postMessage.bind(port);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const documentId = Array.from(crypto.getRandomValues(new Uint8Array(16)), (b) => b.toString(16).padStart(2, '0')).join('');
  const calls = new Map();
  const handlers = new Map();
  let nextCall = 1;

  const errorText = (error) => (error instanceof Error ? error.message : String(error));

  function send(kind, name, args, onValue) {
    return new Promise((resolve, reject) => {
      const call = nextCall++;
      calls.set(call, { resolve, reject, onValue });
      post(stringify({ key, document: documentId, kind, call, name, args })).catch((error) => {
        calls.delete(call);
        reject(errorText(error));
      });
    });
  }

  function answer(item) {
    const call = calls.get(item.c);
    if (call === undefined) return;
    calls.delete(item.c);
    if ('err' in item) {
      call.reject(item.err);
      return;
    }
    if (call.onValue) call.onValue(item.ok);
    call.resolve(item.ok);
  }

  function deliver(item) {
    for (const id of item.e) {
      const handler = handlers.get(id);
      if (handler === undefined) continue;
      try {
        handler(item.p);
      } catch (error) {
        console.error(error);
      }
    }
  }

  function poll() {
    post(stringify({ key, document: documentId, kind: 'poll' })).then((batch) => {
      if (typeof batch !== 'string') return;
      poll();
      for (const item of parse(batch)) {
        if ('e' in item) deliver(item);
        else answer(item);
      }
    }, () => {});
  }

  const ipc = Object.freeze({
    invoke(command, args = {}) {
      const name = String(command);
      return send(name.startsWith('plugin:') ? 'platform' : 'command', name, args);
    },
    listen(event, handler) {
      return send('platform', 'plugin:event|listen', { event: String(event) }, (id) => handlers.set(id, handler));
    },
    unlisten(id) {
      handlers.delete(id);
      return send('platform', 'plugin:event|unlisten', { id }).then(() => undefined);
    },
  });
  Object.defineProperty(window, '__KORVANE_IPC__', { value: ipc });
  poll();
})();
)js";

constexpr std::string_view kKeyMark = "@KEY@";

}  // namespace

std::string ipc_script(std::string_view key) {
  std::string script(kScript);
  script.replace(script.find(kKeyMark), kKeyMark.size(), key);
  return script;
}

}  // namespace korvane::platform::window
