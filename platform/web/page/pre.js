// Runs before main(): the store's folder lives on IndexedDB and is read into memory first, so
// the game starts on the player's saved progress. main() finds it through XDG_DATA_HOME.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
    ENV.XDG_DATA_HOME = "/store";
    FS.mkdir("/store");
    FS.mount(IDBFS, {}, "/store");
    addRunDependency("store");
    FS.syncfs(true, function(error) {
        if (error) console.error("The saved game could not be read from IndexedDB", error);
        removeRunDependency("store");
    });
});
