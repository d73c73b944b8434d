// The picture: the program's frame kept whole in a canvas of its own, drawn onto the page's
// canvas at the place the program's fit gives it (in device pixels), only the rows that
// changed; and the full-screen view.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const stage = $('stage');
  const source = document.createElement('canvas');
  const sourceCtx = source.getContext('2d');
  const ctx = canvas.getContext('2d', { alpha: false });
  // For a scale that is not whole: the frame enlarged dot for dot, then smoothed to its place,
  // so that only the dots' edges are smoothed.
  const enlarged = document.createElement('canvas');
  const enlargedCtx = enlarged.getContext('2d');
  let image = null;
  let fourByThree = false;
  let place = { x: 0, y: 0, w: 0, h: 0 };

  function layout() {
    if (!image) return;
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(stage.clientWidth * dpr));
    const h = Math.max(1, Math.round(stage.clientHeight * dpr));
    Module._qx_web_fit(image.width, image.height, fourByThree ? 1 : 0, w, h, dpr >= 1.5 ? 1 : 0);
    canvas.width = place.w;
    canvas.height = place.h;
    canvas.style.left = place.x / dpr + 'px';
    canvas.style.top = place.y / dpr + 'px';
    canvas.style.width = place.w / dpr + 'px';
    canvas.style.height = place.h / dpr + 'px';
    const kx = Math.ceil(place.w / image.width), ky = Math.ceil(place.h / image.height);
    enlarged.width = image.width * kx;
    enlarged.height = image.height * ky;
    draw(0, image.height);
  }
  Module.qxPlace = function (x, y, w, h) {
    place = { x, y, w, h };
    canvas.dataset.place = [x, y, w, h].join(' ');  // device pixels, for tests and tools
  };

  // Rows first..end-1 of the frame onto the canvas.
  function draw(first, end) {
    const fw = image.width, fh = image.height;
    const sy = place.h / fh;
    if (place.w % fw === 0 && place.h % fh === 0) {
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(source, 0, first, fw, end - first, 0, first * sy, place.w, (end - first) * sy);
      return;
    }
    // Smoothing reaches a row beyond the band: the band is drawn a row wider on each side.
    const a = Math.max(0, first - 1), b = Math.min(fh, end + 1);
    const ky = enlarged.height / fh;
    enlargedCtx.imageSmoothingEnabled = false;
    enlargedCtx.drawImage(source, 0, a, fw, b - a, 0, a * ky, enlarged.width, (b - a) * ky);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(enlarged, 0, first * ky, enlarged.width, (end - first) * ky,
                  0, first * sy, place.w, (end - first) * sy);
  }

  Module.qxPresent = function (heap, ptr, w, h, first, end, isFourByThree) {
    if (!image || image.width !== w || image.height !== h || fourByThree !== isFourByThree) {
      image = new ImageData(w, h);
      source.width = w;
      source.height = h;
      fourByThree = isFourByThree;
      canvas.dataset.frame = w + ' ' + h;  // the program's picture, for tests and tools
      image.data.set(heap.subarray(ptr, ptr + w * h * 4));
      sourceCtx.putImageData(image, 0, 0);
      layout();
    } else {
      const from = first * w * 4, to = end * w * 4;
      image.data.set(heap.subarray(ptr + from, ptr + to), from);
      sourceCtx.putImageData(image, 0, 0, 0, first, w, end - first);
      draw(first, end);
    }
    if (window.qxFirstFrameAt === undefined) window.qxFirstFrameAt = performance.now();
  };
  // The program's picture as it drew it, dot for dot (null before the first).
  qx.picture = () => (image ? source : null);
  window.addEventListener('resize', layout);
  new ResizeObserver(layout).observe(stage);

  // Full screen: the whole page, so that the touch keys stay at hand, and the screen grows to
  // fill it. Where the browser has no full-screen view (phones' browsers, some of them), the
  // page's own: everything but the screen and the keys put away.
  const root = document.documentElement;
  const request = root.requestFullscreen || root.webkitRequestFullscreen;
  const exit = document.exitFullscreen || document.webkitExitFullscreen;
  const current = () => document.fullscreenElement || document.webkitFullscreenElement;
  function fullScreen() {
    if (current()) {
      exit.call(document);
    } else if (document.body.classList.contains('filled')) {
      document.body.classList.remove('filled');
    } else if (request) {
      Promise.resolve(request.call(root)).catch(() => document.body.classList.add('filled'));
    } else {
      document.body.classList.add('filled');
    }
  }
  $('fullscreen').addEventListener('click', fullScreen);
})();
