// paint's pictures among the programs' files: PNG files, each to open in
// paint, download as the PNG it is, or delete; and the rule for PNG files
// brought in from the disk.
export const PICTURE_FILE = /\.png$/i;

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
export const isPng = (bytes) => bytes.length >= 8 && SIGNATURE.every((b, i) => bytes[i] === b);

// The page's command line is split at blanks: a picture's name has none.
export const pictureName = (name) => name.replace(/\s/g, '_');

export const pictureLink = (name) => 'index.html?app=paint&args=' + encodeURIComponent(name);
