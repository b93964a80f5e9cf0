// What the page keeps in the browser's storage, read straight from
// IndexedDB in the tab: every record of every store of every database of the
// origin, a file's bytes as text (the saves are JSON). The game's files are
// the records with contents; folders have none.

const SNAPSHOT = `(async () => {
  const out = {};
  for (const { name } of await indexedDB.databases()) {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open(name);
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    for (const store of db.objectStoreNames) {
      const records = await new Promise((resolve, reject) => {
        const tx = db.transaction(store, 'readonly');
        const keys = tx.objectStore(store).getAllKeys();
        const values = tx.objectStore(store).getAll();
        tx.oncomplete = () => resolve(keys.result.map((key, i) => [key, values.result[i]]));
        tx.onerror = () => reject(tx.error);
      });
      for (const [key, value] of records) {
        const contents = value && value.contents;
        if (!contents) continue;
        out[name + ':' + store + ':' + key] = new TextDecoder().decode(contents);
      }
    }
    db.close();
  }
  return out;
})()`;

export async function storedFiles(tab) {
  return tab.eval(SNAPSHOT);
}

// The files kept aside by the save library ("<name>.damaged-…",
// "<name>.kept-…") or the leaderboards ("<name>.damaged"), and the
// unfinished writes (".<name>.tmp-…") a store opened since would remove.
export function keptAside(files) {
  return Object.keys(files).filter((key) => /\.(damaged|kept)(-[\d-]+)?$/.test(key));
}

export function saveFiles(files) {
  return Object.keys(files).filter((key) => /\/(entries|files)\/[^/]+$/.test(key) && !/\/\.[^/]*\.tmp-/.test(key));
}

// Whether text is a whole document of the save format: JSON, format 1, and
// a typed value, an encrypted envelope or a list of tags.
export function wholeDocument(text) {
  try {
    const doc = JSON.parse(text);
    return doc.format === 1 && ('value' in doc || 'ciphertext' in doc || Array.isArray(doc.tags));
  } catch {
    return false;
  }
}
