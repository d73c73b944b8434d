// Downloads from the page: the program's picture as a PNG (dot for dot, as the program drew it),
// the screen as text, the run so far as an animated GIF (the native recorder's), and the keys
// typed so far as a key script, which
// `quorvantix-demo --frontend headless --keys FILE` replays to the same screens. Other pages
// download through qx.download, and show only the buttons they have.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);

  function save(name, blob) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }
  // The keys typed so far, as a key script.
  qx.keyScript = function () {
    Module._qx_web_key_script();
    const script = Module.qxKeyScript;
    Module.qxKeyScript = null;
    return script;
  };
  qx.download = save;
  const on = (id, action) => {
    if ($(id)) $(id).addEventListener('click', action);
  };
  function told(text) {
    $('status').textContent = text;
  }

  on('save-picture', () => {
    const picture = qx.picture();
    if (!picture) return told('There is no picture yet: start the demonstration first.');
    picture.toBlob((blob) => save('quorvantix-screen.png', blob), 'image/png');
  });
  on('save-text', () => {
    const text = $('mirror').textContent;
    if (!text) return told('There is no screen yet: start the demonstration first.');
    save('quorvantix-screen.txt', new Blob([text + '\n'], { type: 'text/plain' }));
  });
  on('save-gif', () => {
    if (!document.body.dataset.started) return told('No run yet: start the demonstration first.');
    Module._qx_web_gif();
    save('quorvantix-run.gif', new Blob([Module.qxGif], { type: 'image/gif' }));
    Module.qxGif = null;
  });
  on('save-keys', () => {
    if (!document.body.dataset.started) return told('No keys yet: start the demonstration first.');
    save('quorvantix-keys.txt', new Blob([qx.keyScript()], { type: 'text/plain' }));
  });
})();
