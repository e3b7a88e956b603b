// Runs inside the game's script before the game starts: the player's store, which lives in
// the browser's IndexedDB and survives a reload and a closed tab, the navigation module the
// game waits for (navigation.js), and the page's signals.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (Module['rotwalkerNavigation']) return;
  addRunDependency('navigation');
  Module['onNavigationReady'] = function () {
    removeRunDependency('navigation');
  };
});

Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('stored-progress');
  FS.syncfs(true, function (error) {
    if (error) console.error('rotwalker: the stored progress cannot be read: ' + error);
    removeRunDependency('stored-progress');
  });
});

// The store writes to memory; each write reaches IndexedDB within a second, and at once
// when the page is hidden or closed.
(function () {
  var saving = false;
  var again = false;
  Module['storeSaves'] = 0;
  function save() {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) console.error('rotwalker: the progress cannot be stored: ' + error);
      else Module['storeSaves']++;
      if (again) {
        again = false;
        save();
      }
    });
  }
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    setInterval(save, 1000);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') save();
    });
    window.addEventListener('pagehide', save);
  });
})();

Module['framesDrawn'] = 0;
Module['onFrame'] = function () {
  if (Module['framesDrawn']++ === 0) {
    performance.mark('rotwalker-first-frame');
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
  }
};
