#pragma once

// Registers the stand-in pages under the page types the core navigates to.
void RegisterPlaceholderPages();
