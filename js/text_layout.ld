/* Code that a parse of plain JavaScript never runs (semantic analysis,
   regular-expression validation, the TypeScript and JSX routines, and the
   compiler's cold split-off paths) goes in one block after the rest of the
   module's code. The kernel maps a module's code 64 KiB around every page a
   call first runs, so interleaved, that code was mapped too: a JavaScript
   parse of typescript.js left 532 KiB of the module's code resident, grouped
   368 KiB. Placement only: a name that no pattern catches stays in .text. */
SECTIONS
{
  .text.not_js :
  {
    *(.text.unlikely .text.unlikely.* .text.*4ecma3sem* .text.*4ecma12regex_detail* .text.*parse_ts_* .text.*jsx*)
  }
}
INSERT AFTER .text;
