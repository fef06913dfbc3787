// A program's wasm: fetched and compiled, and handed to emscripten's module.

// The wasm at url compiled from its bytes (where the server does not say application/wasm).
export const compileFrom = (url) => fetch(url, {credentials: 'same-origin'})
  .then((r) => { if (!r.ok) throw new Error('HTTP ' + r.status); return r.arrayBuffer(); })
  .then((bytes) => WebAssembly.compile(bytes));

// An instantiateWasm for a module's options: the module that compiled()
// promises, instantiated with emscripten's imports; a failure goes to failed.
export const instantiateWith = (compiled, failed) => (imports, receive) => {
  compiled()
    .then((c) => WebAssembly.instantiate(c, imports).then((instance) => receive(instance, c)))
    .catch(failed);
  return {};
};
