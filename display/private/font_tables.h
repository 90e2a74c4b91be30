// Start-up fillers of the font, palette and code-page tables, called by fonts_and_palettes_init.
#pragma once

void fonts_init_metrics();  // font_width, font_height, font_flags of the six built-in fonts
void palettes_init();       // default_palette, then ega_palette, then mono_pseudo_colours
void codepage_init();       // codepage_table back to code page 437
