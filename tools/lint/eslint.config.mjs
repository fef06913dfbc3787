// The page's JavaScript as `make lint` checks it (tools/lint.sh runs ESLint
// from the top of the tree, so the paths below are the tree's).
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    // The page script's ES modules, and the page tests' program table.
    files: ['platform/web/js/**/*.js', 'tests/web/**/*.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'module', globals: globals.browser},
  },
  {
    files: ['platform/web/audio_worklet.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'script', globals: globals.audioWorklet},
  },
  {
    // sw.js.in with the build's file list left out (tools/lint.sh).
    files: ['platform/web/sw.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'script', globals: globals.serviceworker},
  },
  {
    // An emscripten library: its functions are copied into the program's
    // script, where these names are emscripten's own.
    files: ['platform/backends/browser/*.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
      globals: {
        ...globals.browser,
        mergeInto: 'readonly', LibraryManager: 'readonly', Module: 'readonly', Asyncify: 'readonly',
        HEAP8: 'readonly', HEAPU8: 'readonly', HEAP16: 'readonly', HEAP32: 'readonly', HEAPU32: 'readonly',
        UTF8ToString: 'readonly', FS: 'readonly', IDBFS: 'readonly', SYSCALLS: 'readonly',
      },
    },
  },
];
