// The programs of the tests' copy of the site: the site's own, and the key
// probe (keyprobe.cpp), which has no card and makes no sound, keeps every
// combination, and has the on-screen keys of both editors.
import {PROGRAMS as SITE} from './site_programs.js';

export const PROGRAMS = {...SITE, keyprobe: {silent: true, commandCodes: 'all', keypads: ['paint', 'tunedit']}};
