// Registers the game's service worker (sw.js), which keeps this build for
// offline starts. It waits for the page's load, so the first visit fetches
// the game before the worker fetches its copy (mostly from the HTTP cache).
// A new build is taken on the next start: see sw.js.
(() => {
  if (!('serviceWorker' in navigator)) return;
  const register = () => {
    navigator.serviceWorker
      .register('sw.js', { scope: './', updateViaCache: 'none' })
      .catch((error) => console.warn(`castaway: the offline copy is not kept: ${error}`));
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
})();
