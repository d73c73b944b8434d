// Loading the program: its script, then its .wasm with the bytes that have come shown, and what
// went wrong said in plain words with what to do about it. The page names its program's two
// files in its preload links.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const PROGRAM_JS = document.querySelector('link[rel=preload][as=script]').getAttribute('href');
  const PROGRAM_WASM = document.querySelector('link[rel=preload][as=fetch]').getAttribute('href');
  const SERVE = 'Serve this folder over HTTP, for example with ./run-web, and open the page ' +
                'from there.';
  const progress = $('progress');
  const progressText = $('progress-text');

  const kilobytes = (n) => Math.round(n / 1024).toLocaleString('en');
  function showProgress(got, total) {
    progress.max = total || 1;
    progress.value = total ? got : 0;
    progressText.textContent = total
      ? 'Loading the program: ' + kilobytes(got) + ' of ' + kilobytes(total) + ' KB'
      : 'Loading the program: ' + kilobytes(got) + ' KB';
  }

  // The .wasm's response, read as it comes so that its bytes can be counted.
  async function fetchProgram(url) {
    let response;
    try {
      response = await fetch(url);
    } catch (e) {
      throw new Error('The program (' + url + ') could not be fetched: the connection failed. ' +
                      'Check the network and reload the page.');
    }
    if (!response.ok) {
      throw new Error('The program file ' + url + ' is not on the server (HTTP ' +
                      response.status + '): build the site with ./run-web --build-only, ' +
                      'then serve the folder it makes over HTTP, for example with ./run-web.');
    }
    const total = Number(response.headers.get('Content-Length')) || 0;
    // A server that compresses the file gives the compressed length: not a total to show.
    const encoded = (response.headers.get('Content-Encoding') || 'identity') !== 'identity';
    const shownTotal = encoded ? 0 : total;
    let got = 0;
    const reader = response.body.getReader();
    // The bytes counted on their way to the compiler, which compiles them as they come.
    const counted = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        got += value.length;
        showProgress(got, shownTotal);
        controller.enqueue(value);
      },
    });
    return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
  }

  Module.instantiateWasm = function (imports, receive) {
    fetchProgram(PROGRAM_WASM)
      .then((response) => WebAssembly.instantiateStreaming(response, imports))
      .then((result) => {
        progressText.textContent = 'The program is ready.';
        receive(result.instance, result.module);
      }, (e) => qx.failed(e.message, []));
    return {};
  };

  qx.load = function () {
    if (location.protocol === 'file:') {
      qx.failed('This page was opened from a file, and browsers do not let such a page load ' +
                'its program. ' + SERVE, []);
      return;
    }
    const script = document.createElement('script');
    script.src = PROGRAM_JS;
    script.onerror = () => qx.failed('The program file ' + PROGRAM_JS + ' could not be loaded. ' +
                                     SERVE, []);
    document.body.appendChild(script);
  };
})();
