#pragma once

enum InterfacepControl : int {
    INTERFACEP_PROTOCOL = 701,
    INTERFACEP_COMPORT,
    INTERFACEP_BAUDRATE,
    INTERFACEP_SERVER,
    INTERFACEP_PORTNUMBER,
    INTERFACEP_TRY,
    INTERFACEP_STATUS,
    INTERFACEP_CHANGEBAUD,
    INTERFACEP_ACCEPT,
    INTERFACEP_SENSORID,
    INTERFACEP_DEVICE,      // the device of the chosen port number and what the system says of it
    INTERFACEP_CAUSE,       // under the status: why the port or server would not open, what to do
    INTERFACEP_DEVICEPATH,  // a serial device named by its path; when given it replaces the number
};
