// The browser backend's calls into the page (browser_page.h), each forwarded
// to the member of the same name of Module.ktPage, the bridge object that the
// page hands the program before it loads (platform/web/js/bridge.js).
mergeInto(LibraryManager.library, {
  kt_page_open_screen: function(pixels, rgba) { Module.ktPage.openScreen(pixels, rgba); },
  kt_page_close_screen: function() { Module.ktPage.closeScreen(); },
  kt_page_present: function(rects, count) {
    Module.ktPage.present(HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count));
  },
  // Sleeps until performance.now() reaches untilMs, or a key or the next
  // animation frame as the flags say (kWakeOnKey, kWakeOnFrame); gives the
  // ms the page held the program still, or kStopped.
  kt_page_sleep: function(untilMs, flags) {
    return Asyncify.handleSleep(function(wakeUp) { Module.ktPage.sleep(untilMs, flags, wakeUp); });
  },
  kt_page_key_arrived: function() { Module.ktPage.keyArrived(); },
  kt_page_sound_log: function(ptr, count) {
    Module.ktPage.soundLog(HEAP16.subarray(ptr >> 1, (ptr >> 1) + count));
  },
  kt_page_sound: function(ptr, count, restart) {
    Module.ktPage.sound(HEAP16.subarray(ptr >> 1, (ptr >> 1) + count), restart !== 0);
  },
  kt_page_sound_queued: function() { return Module.ktPage.soundQueued(); },
  kt_page_sound_left_ms: function() { return Module.ktPage.soundLeftMs(); },
  kt_page_sound_ready: function() { return Module.ktPage.soundReady() ? 1 : 0; },
  kt_page_plays_sound: function() { return Module.ktPage.playsSound() ? 1 : 0; },
  kt_page_ended: function(status) { Module.ktPage.ended(status); },
  kt_page_keeps_combination: function(code) { return Module.ktPage.keepsCombination(code) ? 1 : 0; },
  kt_page_document: function(name, unsaved) { Module.ktPage.documentChanged(UTF8ToString(name), unsaved !== 0); },
  kt_page_screen_words: function(part, words, length) {
    Module.ktPage.screenWords(UTF8ToString(part), HEAPU8.subarray(words, words + length));
  },
  kt_page_cursor: function(x, y) { Module.ktPage.cursorAt(x, y); },

  // Emscripten's own fd_sync hands a syncfs failure back as a function,
  // which reaches the program as 0: a save that never reached IndexedDB
  // would count as done. This one answers EIO.
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    // A terminal hands over its unfinished line.
    if (stream.tty) stream.tty.ops.flush(stream.tty);
    return Asyncify.handleSleep(function(wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) { wakeUp(0); return; }
      mount.type.syncfs(mount, false, function(err) { wakeUp(err ? {{{ cDefine('EIO') }}} : 0); });
    });
  },
});
