// The speaker's samples on the audio thread: the page renders them (the program's band-limited
// synthesis, on the page's thread) in blocks that this plays in turn, asking for the next
// while enough are still queued to cover the page's thread being busy.
'use strict';

class SpeakerPlayer extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.ahead = options.processorOptions.blocksAhead;  // blocks queued or asked for
    this.blocks = [];
    this.offset = 0;      // samples of blocks[0] already played
    this.asked = 0;       // blocks asked for, not yet come
    this.port.onmessage = (e) => {
      this.asked = Math.max(0, this.asked - 1);
      this.blocks.push(e.data);
    };
    this.ask();
  }

  ask() {
    for (; this.blocks.length + this.asked < this.ahead; ++this.asked) this.port.postMessage(0);
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let filled = 0;
    while (filled < out.length && this.blocks.length > 0) {
      const block = this.blocks[0];
      const n = Math.min(out.length - filled, block.length - this.offset);
      out.set(block.subarray(this.offset, this.offset + n), filled);
      filled += n;
      this.offset += n;
      if (this.offset === block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    out.fill(0, filled);  // late blocks: a moment of silence, not a stop
    this.ask();
    return true;
  }
}

registerProcessor('quorvantix-speaker', SpeakerPlayer);
