// Read first: the page's half of the browser host, run before main().
//  1. The profile lock: one tab at a time plays on the profile. A second tab
//     says the game is open elsewhere and waits; it starts when the first
//     closes (Web Locks; without them the tab just plays).
//  2. The profile folder /profile is mounted on IndexedDB (IDBFS) and loaded
//     before main() runs; when the browser's storage cannot be used the game
//     plays from memory and says so in its log.
//  3. Module.ffProfile.sync() writes the folder back after a commit: one write
//     at a time, a request during a write is served right after it, a failed
//     write is retried (what is in memory is never dropped for it).
//  4. The page's query: ?renderer=software draws without WebGL; ?frames=N
//     stops the game after N steps (the first frame is then held on screen).
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var params = new URLSearchParams(location.search);
  Module.ffRenderer = params.get('renderer') || 'auto';
  Module.ffFrames = parseInt(params.get('frames') || '0', 10) || 0;
  var lockName = 'frostfruit-profile';
  var profile = Module.ffProfile = {
    usable: false, syncing: false, again: false, writes: 0, failures: 0, lastError: '',
    sync: function () {
      if (!profile.usable) return;
      if (profile.syncing) { profile.again = true; return; }
      profile.syncing = true;
      FS.syncfs(false, function (e) {
        profile.syncing = false;
        if (e) {
          profile.failures++;
          profile.lastError = String(e.message || e.code || e.errno || e);
          err('profile: cannot write to the browser\'s storage (' + profile.lastError + '); trying again');
          setTimeout(profile.sync, 2000);
          return;
        }
        profile.writes++;
        if (profile.again) { profile.again = false; profile.sync(); }
      });
    }
  };
  // Messages the page shows over the canvas (index.html styles them).
  function notice(text) {
    var el = document.getElementById('notice');
    if (!el) return;
    el.textContent = text || '';
    el.hidden = !text;
    var status = document.getElementById('status');
    if (status) status.hidden = !!text; // "Loading" waits behind the notice
  }

  function load(done) {
    try {
      FS.mkdir('/profile');
      FS.mount(IDBFS, {}, '/profile');
    } catch (e) {
      err('profile: cannot mount the browser\'s storage: ' + e);
      done();
      return;
    }
    FS.syncfs(true, function (e) {
      if (e) err('profile: cannot read the browser\'s storage: ' + e);
      else profile.usable = true;
      done();
    });
  }

  function whenLocked(start) {
    if (!navigator.locks) { start(); return; }
    var forever = function () { return new Promise(function () {}); };
    navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
      if (lock) { start(); return forever(); }
      Module.ffOpenElsewhere = true;
      notice('Frostfruit is already open in another tab or window. Close it and the game continues here.');
      navigator.locks.request(lockName, function () {
        Module.ffOpenElsewhere = false;
        notice('');
        start();
        return forever();
      });
      return null;
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('ff-profile');
    whenLocked(function () { load(function () { removeRunDependency('ff-profile'); }); });
  });
  // Writes that were asked for are already under way; this catches a commit made while hiding.
  addEventListener('pagehide', function () { if (Module.ffProfile) profile.sync(); });
})();
