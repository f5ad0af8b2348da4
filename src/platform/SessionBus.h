#pragma once
// The desktop's session bus, asked for ahead of the first window control.
namespace platform {

// The toolkit's accessibility support asks for the session bus when the first window control is
// made and waits until it is connected, or found missing after an attempt to start one. Asked
// for first on a thread of the application's pool (which the application waits for when it
// ends), the connection is made while the program reads its settings and sets up its fonts, and
// the first control finds it made. Needs the application object.
void AskSessionBusAhead();

}  // namespace platform
