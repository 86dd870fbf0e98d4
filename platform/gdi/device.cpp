// The software 256-colour palette device.
