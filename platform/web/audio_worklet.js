// The page's two audio processors.
// kt-player plays the speaker's samples at the frames the page gives them,
// so that the timeline stays sample-exact whatever the message latency;
// what comes too late for its frame is dropped, never shifted.
// kt-tap passes its input through to the output and, when asked, hands the
// page what really went out.

class Player extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];  // {start, data: Float32Array}, in order of start
    this.quanta = 0;
    this.port.onmessage = (e) => this.chunks.push(e.data);
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    const f0 = currentFrame, f1 = currentFrame + out.length;
    out.fill(0);
    // Where rendering stands, so that the page hands samples over in time
    // however far ahead of its clock the device renders.
    if ((this.quanta++ & 3) === 0) this.port.postMessage(f1);
    while (this.chunks.length && this.chunks[0].start + this.chunks[0].data.length <= f0) this.chunks.shift();
    for (const c of this.chunks) {
      if (c.start >= f1) break;
      const from = Math.max(f0, c.start), to = Math.min(f1, c.start + c.data.length);
      for (let f = from; f < to; ++f) out[f - f0] = c.data[f - c.start];
    }
    return true;
  }
}

class Tap extends AudioWorkletProcessor {
  constructor() {
    super();
    this.recording = false;
    this.batch = new Float32Array(1024);
    this.filled = 0;
    this.batchStart = 0;
    this.port.onmessage = (e) => { if (e.data === 'record') this.recording = true; };
  }

  process(inputs, outputs) {
    const input = inputs[0] && inputs[0][0];
    const out = outputs[0][0];
    if (input) out.set(input); else out.fill(0);
    if (this.recording) {
      if (this.filled === 0) this.batchStart = currentFrame;
      this.batch.set(out, this.filled);
      this.filled += out.length;
      if (this.filled + out.length > this.batch.length) {  // about 21 ms a message
        this.port.postMessage({start: this.batchStart, data: this.batch.slice(0, this.filled)});
        this.filled = 0;
      }
    }
    return true;
  }
}

registerProcessor('kt-player', Player);
registerProcessor('kt-tap', Tap);
