// The program's WebAssembly module (pvorbel.wasm), compiled once by the
// program's worker and handed to its helper workers, so that every worker
// runs the same compiled code: the browser compiles the module, and
// recompiles its busiest functions for speed during the first press, once
// rather than once for each worker. A first press of 10^6 points with two
// helpers spent 240 to 280 ms of processor time on that recompiling when
// each worker compiled the module itself, and 135 to 180 ms with it shared.
'use strict';

// The module, compiled: while it arrives where its host serves it as
// WebAssembly, else from its bytes once they are in.
async function compileProgram() {
  const response = await fetch('pvorbel.wasm');
  if (!response.ok) throw new Error(`pvorbel.wasm: ${response.status} ${response.statusText}`);
  if (WebAssembly.compileStreaming && response.headers.get('Content-Type') === 'application/wasm')
    return WebAssembly.compileStreaming(response);
  return WebAssembly.compile(await response.arrayBuffer());
}

// An instance of Wasm, the compiled module, with its glue (pvorbel.js);
// Options: the glue's hooks.
function createProgram(wasm, options = {}) {
  return new Promise((resolve, reject) => {
    createPVorbel({
      ...options,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm), reject);
        return {};
      },
    }).then(resolve, reject);
  });
}
