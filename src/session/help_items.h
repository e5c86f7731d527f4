// Every help topic of CM.HLP by name: the numbers the program sets in helpItem, kept in one
// table so the help-content test can check each against the help file.
#pragma once

#include <cstdint>
#include <string_view>

namespace help {

inline constexpr int16_t kChipmate = 0;                   // Chipmate
inline constexpr int16_t kOKButton = 10;                  // OK button
inline constexpr int16_t kCancelButton = 11;              // Cancel button
inline constexpr int16_t kExitButton = 12;                // Exit button
inline constexpr int16_t kSaveButton = 13;                // Save button
inline constexpr int16_t kSetupMenu = 20;                 // Setup menu
inline constexpr int16_t kSelectDevice = 21;              // Select Device
inline constexpr int16_t kSelectProcess = 22;             // Select Process
inline constexpr int16_t kGeneralParameters = 23;         // General Parameters
inline constexpr int16_t kMemoryParameters = 24;          // Memory Parameters
inline constexpr int16_t kLogicParameters = 25;           // Logic Parameters
inline constexpr int16_t kSessionDataLogging = 28;        // Session Data Logging
inline constexpr int16_t kExitChipmate = 30;              // Exit Chipmate
inline constexpr int16_t kRestoreDefaults = 31;           // Restore Defaults
inline constexpr int16_t kDataMenu = 40;                  // Data menu
inline constexpr int16_t kLoadRAMFromMaster = 41;         // Load RAM from Master
inline constexpr int16_t kLoadRAMFromFile = 42;           // Load RAM from File
inline constexpr int16_t kCreateFileFromRAM = 43;         // Create File from RAM
inline constexpr int16_t kLoadRAMFromHost = 44;           // Load RAM from Host
inline constexpr int16_t kIOFormat = 45;                  // I/O Format
inline constexpr int16_t kViewEditRAM46 = 46;             // View/Edit RAM
inline constexpr int16_t kFillOrClearRAM = 47;            // Fill or Clear RAM
inline constexpr int16_t kSplitRAM = 48;                  // Split RAM
inline constexpr int16_t kShuffleRAM = 49;                // Shuffle RAM
inline constexpr int16_t kFillFuseMap = 50;               // Fill Fuse Map
inline constexpr int16_t kProgramMenu = 60;               // Program menu
inline constexpr int16_t kProcessDevices = 61;            // Process Devices
inline constexpr int16_t kBlankCheck = 63;                // Blank Check
inline constexpr int16_t kIllegalBitCheck = 64;           // Illegal Bit Check
inline constexpr int16_t kProgramVerify = 65;             // Program/Verify
inline constexpr int16_t kVerify = 66;                    // Verify
inline constexpr int16_t kTasksMenu = 80;                 // Tasks menu
inline constexpr int16_t kLoadTask = 81;                  // Load Task
inline constexpr int16_t kEditTask = 83;                  // Edit Task
inline constexpr int16_t kAddTask = 84;                   // Add Task
inline constexpr int16_t kDuplicateTask = 85;             // Duplicate Task
inline constexpr int16_t kRemoveTask = 86;                // Remove Task
inline constexpr int16_t kImportTask = 88;                // Import Task
inline constexpr int16_t kUtilitiesMenu = 100;            // Utilities menu
inline constexpr int16_t kProgrammerInterface = 101;      // Programmer Interface
inline constexpr int16_t kTerminalEmulation = 102;        // Terminal emulation
inline constexpr int16_t kDeviceListUpdate = 103;         // Device List Update
inline constexpr int16_t kTaskFileDeviceCheck = 105;      // Task File Device Check
inline constexpr int16_t kOptionsMenu = 120;              // Options menu
inline constexpr int16_t kProgrammerType = 121;           // Programmer Type
inline constexpr int16_t kProgrammerPort = 125;           // Programmer Port
inline constexpr int16_t kHostPort = 126;                 // Host Port
inline constexpr int16_t kIOTimeout = 127;                // I/O Timeout
inline constexpr int16_t kSetTerminalEmulation = 128;     // Set Terminal Emulation
inline constexpr int16_t kDisplayType = 129;              // Display Type
inline constexpr int16_t kSumcheckDigits = 130;           // Sumcheck Digits
inline constexpr int16_t kSetPreferences = 131;           // Set Preferences
inline constexpr int16_t kExitMenu = 140;                 // Exit menu
inline constexpr int16_t kDOSShell = 141;                 // DOS Shell
inline constexpr int16_t kHelpMenu = 160;                 // Help menu
inline constexpr int16_t kHelpForHelp161 = 161;           // Help for Help
inline constexpr int16_t kKeysHelp162 = 162;              // Keys Help
inline constexpr int16_t kDialogsHelp163 = 163;           // Dialogs Help
inline constexpr int16_t kGeneralHelpIndex = 164;         // General Help Index
inline constexpr int16_t kMessagesHelpIndex = 165;        // Messages Help Index
inline constexpr int16_t kAboutChipmate = 166;            // About Chipmate
inline constexpr int16_t kVerifyPasses = 221;             // Verify Passes
inline constexpr int16_t kCustomCommands = 222;           // Custom Commands
inline constexpr int16_t kSecurityOption = 223;           // Security Option
inline constexpr int16_t kRejectCount = 224;              // Reject Count
inline constexpr int16_t kElectronicIDChecking = 225;     // Electronic ID Checking
inline constexpr int16_t kBulkEraseOfEEDevices = 226;     // Bulk Erase of EE Devices
inline constexpr int16_t kProgramVerifyFromMaster = 227;  // Program/Verify from Master
inline constexpr int16_t kEnableSpecialData = 228;        // Enable Special Data
inline constexpr int16_t kContinuityChecking = 229;       // Continuity Checking
inline constexpr int16_t kSetSize = 231;                  // Set Size
inline constexpr int16_t kWordWidth = 232;                // Word Width
inline constexpr int16_t kIOOffset = 233;                 // I/O Offset
inline constexpr int16_t kIOBlockSize = 234;              // I/O Block Size
inline constexpr int16_t kBeginRAM = 235;                 // Begin RAM
inline constexpr int16_t kBeginDevice = 236;              // Begin Device
inline constexpr int16_t kDeviceBlockSize = 237;          // Device Block Size
inline constexpr int16_t kAutomaticRAMFill = 238;         // Automatic RAM Fill
inline constexpr int16_t kOddEvenByteSwap = 239;          // Odd/Even Byte Swap
inline constexpr int16_t kIOBegin = 240;                  // I/O Begin
inline constexpr int16_t kVerifyOptions = 251;            // Verify Options
inline constexpr int16_t kCompensatedVectors = 252;       // Compensated Vectors
inline constexpr int16_t kHighSpeedDrivers = 253;         // High-Speed Drivers
inline constexpr int16_t kSerialVectorTest = 254;         // Serial Vector Test
inline constexpr int16_t kDIPLCCVectorTranslation = 255;  // DIP/LCC Vector Translation
inline constexpr int16_t kFileSelection = 300;            // File selection
inline constexpr int16_t kHostCommand = 330;              // Host Command
inline constexpr int16_t kStartPrompt = 354;              // Start prompt
inline constexpr int16_t kTaskDescription = 391;          // Task description
inline constexpr int16_t kTaskDevices = 392;              // Task devices
inline constexpr int16_t kTaskDataSource = 393;           // Task data source
inline constexpr int16_t kTaskDataFile = 394;             // Task data file
inline constexpr int16_t kTaskProcesses = 395;            // Task processes
inline constexpr int16_t kTaskProgrammerType = 396;       // Task programmer type
inline constexpr int16_t kMoreTaskParameters = 398;       // More Task parameters
inline constexpr int16_t kDataSumcheck = 399;             // Data Sumcheck
inline constexpr int16_t kDeviceList = 400;               // Device list
inline constexpr int16_t kContactingTheProgrammer = 410;  // Contacting the programmer
inline constexpr int16_t kSocketSumchecks = 415;          // Socket sumchecks
inline constexpr int16_t kTaskSetupComplete = 416;        // Task setup complete
inline constexpr int16_t kOperationCancelled = 500;       // Operation cancelled
inline constexpr int16_t kUnrecognizedCommand = 501;      // Unrecognized command
inline constexpr int16_t kUnknownErrorResponse = 502;     // Unknown error response
inline constexpr int16_t kBadDataFileOrFormat = 506;      // Bad data file or format
inline constexpr int16_t kProgrammerTimeout = 507;        // Programmer timeout
inline constexpr int16_t kUnableToRestoreRemoteControlMode =
    510;                                                    // Unable to restore remote control mode
inline constexpr int16_t kBadFileSpecification = 511;       // Bad file specification
inline constexpr int16_t kBadPathSpecification = 512;       // Bad path specification
inline constexpr int16_t kBadDriveSpecifier = 513;          // Bad drive specifier
inline constexpr int16_t kWrongFileExtension = 514;         // Wrong file extension
inline constexpr int16_t kCustomDeviceFileNotFound = 515;   // Custom device file not found
inline constexpr int16_t kCustomNameNotFound = 516;         // Custom name not found
inline constexpr int16_t kBadFamilyPinoutCode = 517;        // Bad family/pinout code
inline constexpr int16_t kTranslatedNameNotFound = 518;     // Translated name not found
inline constexpr int16_t kDeviceDisplayLimitReached = 519;  // Device display limit reached
inline constexpr int16_t kDataSumcheckMismatch = 520;       // Data sumcheck mismatch
inline constexpr int16_t kBadFileNumber = 550;              // Bad file number
inline constexpr int16_t kFileNotFound = 551;               // File not found
inline constexpr int16_t kDeviceIOError = 552;              // Device I/O error
inline constexpr int16_t kDiskFullOrNotEnoughSpace = 553;   // Disk full or not enough space
inline constexpr int16_t kBadFilename = 554;                // Bad filename
inline constexpr int16_t kTooManyFiles = 555;               // Too many files
inline constexpr int16_t kDeviceUnavailable = 556;          // Device unavailable
inline constexpr int16_t kPermissionDenied = 557;           // Permission denied
inline constexpr int16_t kDiskNotReady = 558;               // Disk not ready
inline constexpr int16_t kDiskMediaError = 559;             // Disk media error
inline constexpr int16_t kPathFileAccessError = 560;        // Path/file access error
inline constexpr int16_t kPathNotFound = 561;               // Path not found
inline constexpr int16_t kSerialPortOverrun = 562;          // Serial port overrun
inline constexpr int16_t kSerialPortParityError = 563;      // Serial port parity error
inline constexpr int16_t kSerialPortFramingError = 564;     // Serial port framing error
inline constexpr int16_t kShellOrProgramFailed = 565;       // Shell or program failed
inline constexpr int16_t kDeviceInformationNotAvailable = 566;  // Device information not available
inline constexpr int16_t kDeviceFileNotLoaded = 567;            // Device file not loaded
inline constexpr int16_t kDeviceNotSupportedOnGangset = 568;    // Device not supported on Gangset
inline constexpr int16_t kNotAllowedInSimulationMode = 569;     // Not allowed in simulation mode
inline constexpr int16_t kRAMDataError = 570;                   // RAM data error
inline constexpr int16_t kNoDataUploaded = 571;                 // No data uploaded
inline constexpr int16_t kHostPortSameAsProgrammerPort = 572;   // Host port same as programmer port
inline constexpr int16_t kDeviceUploadNotSupported = 573;       // Device upload not supported
inline constexpr int16_t kDeviceMismatches = 574;               // Device mismatches
inline constexpr int16_t kBadDataInTaskRecord = 575;            // Bad data in Task record
inline constexpr int16_t kInvalidTaskDatabase = 576;            // Invalid Task database
inline constexpr int16_t kTaskLimitExceeded = 577;              // Task limit exceeded
inline constexpr int16_t kNoExtendedAlgorithmsFound = 578;      // No extended algorithms found
inline constexpr int16_t kNoAlgorithmsFound = 579;              // No algorithms found
inline constexpr int16_t kNotSupported = 580;                   // Not supported
inline constexpr int16_t kDeviceListUpdateFailed = 581;         // Device list update failed
inline constexpr int16_t kUnableToLoadTask = 582;               // Unable to load Task
inline constexpr int16_t kNoLogFileSpecified = 583;             // No log file specified
inline constexpr int16_t kNoSocketsInstalled = 584;             // No sockets installed
inline constexpr int16_t kErrorMessageFileNotLoaded = 585;      // Error message file not loaded
inline constexpr int16_t kNoDeviceSelected = 586;               // No device selected
inline constexpr int16_t kDeviceSpecifiedInTaskNotFound =
    587;                                                    // Device specified in Task not found
inline constexpr int16_t kDisplayLimit = 588;               // Display limit
inline constexpr int16_t kCMERRNotFound = 589;              // CM.ERR not found
inline constexpr int16_t kErrorLoadingCMERR = 590;          // Error loading CM.ERR
inline constexpr int16_t kSetupFileNotRead = 591;           // Setup file not read
inline constexpr int16_t kBadDataInSetupFile = 592;         // Bad data in setup file
inline constexpr int16_t kPortNotEnabled = 593;             // Port not enabled
inline constexpr int16_t kPortNotInstalled = 594;           // Port not installed
inline constexpr int16_t kPopUpSumcheckWindow = 603;        // Pop-Up Sumcheck Window
inline constexpr int16_t kBeepAfterDeviceOperations = 604;  // Beep After Device Operations
inline constexpr int16_t kSoundOn = 605;                    // Sound On
inline constexpr int16_t kDisplayFamilyPinoutCode = 606;    // Display Family/Pinout Code
inline constexpr int16_t kRightMouseButtonHelp = 607;       // Right Mouse Button Help
inline constexpr int16_t kTaskFileChanged = 688;            // Task file changed
inline constexpr int16_t kViewEditRAM700 = 700;             // View/Edit RAM
inline constexpr int16_t kExtendedAlgorithms = 821;         // Extended Algorithms
inline constexpr int16_t kKeepCurrentAlgorithms = 822;      // Keep Current Algorithms
inline constexpr int16_t kProgrammerError = 1000;           // Programmer error
inline constexpr int16_t kSumcheckError = 1031;             // Sumcheck error
inline constexpr int16_t kNoDevicesPresent = 1066;          // No devices present
inline constexpr int16_t kDevicePassed = 1101;              // Device passed
inline constexpr int16_t kPinContactFault = 1102;           // Pin contact fault
inline constexpr int16_t kDeviceNotBlank = 1103;            // Device not blank
inline constexpr int16_t kIllegalBit = 1104;                // Illegal bit
inline constexpr int16_t kDeviceFailedToProgram = 1105;     // Device failed to program
inline constexpr int16_t kVerifyFailedAtLowVcc = 1106;      // Verify failed at low Vcc
inline constexpr int16_t kVerifyFailedAtHighVcc = 1107;     // Verify failed at high Vcc
inline constexpr int16_t kFunctionalTestFailedFirstPass =
    1108;  // Functional test failed, first pass
inline constexpr int16_t kFunctionalTestFailedSecondPass =
    1109;                                                   // Functional test failed, second pass
inline constexpr int16_t kSecurityFuseFailed = 1110;        // Security fuse failed
inline constexpr int16_t kSecurityFuseAlreadyBlown = 1111;  // Security fuse already blown
inline constexpr int16_t kOvercurrent = 1112;               // Overcurrent
inline constexpr int16_t kDeviceFailedToErase = 1113;       // Device failed to erase
inline constexpr int16_t kElectronicIDMismatch = 1114;      // Electronic ID mismatch
inline constexpr int16_t kOperationAbortedByProgrammer = 1115;  // Operation aborted by programmer
inline constexpr int16_t kCommandNotValidInThisMode = 1201;     // Command not valid in this mode
inline constexpr int16_t kParameterValueOutOfRange = 1202;      // Parameter value out of range
inline constexpr int16_t kNoDeviceSelectedOnProgrammer = 1203;  // No device selected on programmer
inline constexpr int16_t kDeviceNotInProgrammerLibrary = 1204;  // Device not in programmer library
inline constexpr int16_t kProgrammerRAMSelfTestFailed = 1205;   // Programmer RAM self-test failed
inline constexpr int16_t kInputDataRecordFormatError = 1206;    // Input data record format error
inline constexpr int16_t kInputDataSumcheckError = 1207;        // Input data sumcheck error
inline constexpr int16_t kDataAddressBeyondEndOfRAM = 1208;     // Data address beyond end of RAM
inline constexpr int16_t kSerialOverrunInProgrammer = 1209;     // Serial overrun in programmer
inline constexpr int16_t kTimeoutWaitingForInputData = 1210;    // Timeout waiting for input data
inline constexpr int16_t kProgrammerBusy = 1211;                // Programmer busy
inline constexpr int16_t kBlockSizeExceedsDeviceSize = 1212;    // Block size exceeds device size
inline constexpr int16_t kAdapterRequired = 1213;               // Adapter required
inline constexpr int16_t kSetSizeExceedsNumberOfSockets =
    1214;                                              // Set size exceeds number of sockets
inline constexpr int16_t kSocketModuleMissing = 1215;  // Socket module missing
inline constexpr int16_t kDeviceTypeNotSupportedByModule =
    1216;                                             // Device type not supported by module
inline constexpr int16_t kFuseMapNotLoaded = 1217;    // Fuse map not loaded
inline constexpr int16_t kTestVectorsMissing = 1218;  // Test vectors missing
inline constexpr int16_t kMicrocontrollerNotInProgramMode =
    1219;                                                     // Microcontroller not in program mode
inline constexpr int16_t kHelpForHelp1500 = 1500;             // Help for Help
inline constexpr int16_t kKeysHelp1510 = 1510;                // Keys Help
inline constexpr int16_t kDialogsHelp1520 = 1520;             // Dialogs Help
inline constexpr int16_t kOmnix = 3005;                       // Omnix
inline constexpr int16_t kOmnixGangset = 3010;                // Omnix Gangset
inline constexpr int16_t kTopic4100ProgrammingSystem = 3015;  // 4100 Programming System
inline constexpr int16_t kTopic5100ProgrammingSystem = 3020;  // 5100 Programming System
inline constexpr int16_t kModel77K = 3025;                    // Model 77K
inline constexpr int16_t kSeries6000 = 3030;                  // Series 6000
inline constexpr int16_t kSeries6000LC = 3032;                // Series 6000LC
inline constexpr int16_t kTopic414Memory = 3035;              // 414 Memory
inline constexpr int16_t kTopic414Logic = 3040;               // 414 Logic
inline constexpr int16_t kTopic414Micro = 3042;               // 414 Micro
inline constexpr int16_t kTopic61632PinEPROMModule = 3045;    // 616 32-pin EPROM Module
inline constexpr int16_t kTopic61640PinEPROMModule = 3050;    // 616 40-pin EPROM Module
inline constexpr int16_t kTopic61687XXModule = 3055;          // 616 87XX Module
inline constexpr int16_t kTopic616286870XModule = 3060;       // 616 28-6870X Module
inline constexpr int16_t kTopic616406870XModule = 3065;       // 616 40-6870X Module
inline constexpr int16_t kTopic41BFlexPak = 3070;             // 41B FlexPak
inline constexpr int16_t kTopic41BGatePak = 3075;             // 41B GatePak

}  // namespace help

struct HelpItemRow {
  int16_t number;
  std::string_view topic;  // its title in CM.HLP
};

inline constexpr HelpItemRow kHelpItems[] = {
    {help::kChipmate, "Chipmate"},
    {help::kOKButton, "OK button"},
    {help::kCancelButton, "Cancel button"},
    {help::kExitButton, "Exit button"},
    {help::kSaveButton, "Save button"},
    {help::kSetupMenu, "Setup menu"},
    {help::kSelectDevice, "Select Device"},
    {help::kSelectProcess, "Select Process"},
    {help::kGeneralParameters, "General Parameters"},
    {help::kMemoryParameters, "Memory Parameters"},
    {help::kLogicParameters, "Logic Parameters"},
    {help::kSessionDataLogging, "Session Data Logging"},
    {help::kExitChipmate, "Exit Chipmate"},
    {help::kRestoreDefaults, "Restore Defaults"},
    {help::kDataMenu, "Data menu"},
    {help::kLoadRAMFromMaster, "Load RAM from Master"},
    {help::kLoadRAMFromFile, "Load RAM from File"},
    {help::kCreateFileFromRAM, "Create File from RAM"},
    {help::kLoadRAMFromHost, "Load RAM from Host"},
    {help::kIOFormat, "I/O Format"},
    {help::kViewEditRAM46, "View/Edit RAM"},
    {help::kFillOrClearRAM, "Fill or Clear RAM"},
    {help::kSplitRAM, "Split RAM"},
    {help::kShuffleRAM, "Shuffle RAM"},
    {help::kFillFuseMap, "Fill Fuse Map"},
    {help::kProgramMenu, "Program menu"},
    {help::kProcessDevices, "Process Devices"},
    {help::kBlankCheck, "Blank Check"},
    {help::kIllegalBitCheck, "Illegal Bit Check"},
    {help::kProgramVerify, "Program/Verify"},
    {help::kVerify, "Verify"},
    {help::kTasksMenu, "Tasks menu"},
    {help::kLoadTask, "Load Task"},
    {help::kEditTask, "Edit Task"},
    {help::kAddTask, "Add Task"},
    {help::kDuplicateTask, "Duplicate Task"},
    {help::kRemoveTask, "Remove Task"},
    {help::kImportTask, "Import Task"},
    {help::kUtilitiesMenu, "Utilities menu"},
    {help::kProgrammerInterface, "Programmer Interface"},
    {help::kTerminalEmulation, "Terminal emulation"},
    {help::kDeviceListUpdate, "Device List Update"},
    {help::kTaskFileDeviceCheck, "Task File Device Check"},
    {help::kOptionsMenu, "Options menu"},
    {help::kProgrammerType, "Programmer Type"},
    {help::kProgrammerPort, "Programmer Port"},
    {help::kHostPort, "Host Port"},
    {help::kIOTimeout, "I/O Timeout"},
    {help::kSetTerminalEmulation, "Set Terminal Emulation"},
    {help::kDisplayType, "Display Type"},
    {help::kSumcheckDigits, "Sumcheck Digits"},
    {help::kSetPreferences, "Set Preferences"},
    {help::kExitMenu, "Exit menu"},
    {help::kDOSShell, "DOS Shell"},
    {help::kHelpMenu, "Help menu"},
    {help::kHelpForHelp161, "Help for Help"},
    {help::kKeysHelp162, "Keys Help"},
    {help::kDialogsHelp163, "Dialogs Help"},
    {help::kGeneralHelpIndex, "General Help Index"},
    {help::kMessagesHelpIndex, "Messages Help Index"},
    {help::kAboutChipmate, "About Chipmate"},
    {help::kVerifyPasses, "Verify Passes"},
    {help::kCustomCommands, "Custom Commands"},
    {help::kSecurityOption, "Security Option"},
    {help::kRejectCount, "Reject Count"},
    {help::kElectronicIDChecking, "Electronic ID Checking"},
    {help::kBulkEraseOfEEDevices, "Bulk Erase of EE Devices"},
    {help::kProgramVerifyFromMaster, "Program/Verify from Master"},
    {help::kEnableSpecialData, "Enable Special Data"},
    {help::kContinuityChecking, "Continuity Checking"},
    {help::kSetSize, "Set Size"},
    {help::kWordWidth, "Word Width"},
    {help::kIOOffset, "I/O Offset"},
    {help::kIOBlockSize, "I/O Block Size"},
    {help::kBeginRAM, "Begin RAM"},
    {help::kBeginDevice, "Begin Device"},
    {help::kDeviceBlockSize, "Device Block Size"},
    {help::kAutomaticRAMFill, "Automatic RAM Fill"},
    {help::kOddEvenByteSwap, "Odd/Even Byte Swap"},
    {help::kIOBegin, "I/O Begin"},
    {help::kVerifyOptions, "Verify Options"},
    {help::kCompensatedVectors, "Compensated Vectors"},
    {help::kHighSpeedDrivers, "High-Speed Drivers"},
    {help::kSerialVectorTest, "Serial Vector Test"},
    {help::kDIPLCCVectorTranslation, "DIP/LCC Vector Translation"},
    {help::kFileSelection, "File selection"},
    {help::kHostCommand, "Host Command"},
    {help::kStartPrompt, "Start prompt"},
    {help::kTaskDescription, "Task description"},
    {help::kTaskDevices, "Task devices"},
    {help::kTaskDataSource, "Task data source"},
    {help::kTaskDataFile, "Task data file"},
    {help::kTaskProcesses, "Task processes"},
    {help::kTaskProgrammerType, "Task programmer type"},
    {help::kMoreTaskParameters, "More Task parameters"},
    {help::kDataSumcheck, "Data Sumcheck"},
    {help::kDeviceList, "Device list"},
    {help::kContactingTheProgrammer, "Contacting the programmer"},
    {help::kSocketSumchecks, "Socket sumchecks"},
    {help::kTaskSetupComplete, "Task setup complete"},
    {help::kOperationCancelled, "Operation cancelled"},
    {help::kUnrecognizedCommand, "Unrecognized command"},
    {help::kUnknownErrorResponse, "Unknown error response"},
    {help::kBadDataFileOrFormat, "Bad data file or format"},
    {help::kProgrammerTimeout, "Programmer timeout"},
    {help::kUnableToRestoreRemoteControlMode, "Unable to restore remote control mode"},
    {help::kBadFileSpecification, "Bad file specification"},
    {help::kBadPathSpecification, "Bad path specification"},
    {help::kBadDriveSpecifier, "Bad drive specifier"},
    {help::kWrongFileExtension, "Wrong file extension"},
    {help::kCustomDeviceFileNotFound, "Custom device file not found"},
    {help::kCustomNameNotFound, "Custom name not found"},
    {help::kBadFamilyPinoutCode, "Bad family/pinout code"},
    {help::kTranslatedNameNotFound, "Translated name not found"},
    {help::kDeviceDisplayLimitReached, "Device display limit reached"},
    {help::kDataSumcheckMismatch, "Data sumcheck mismatch"},
    {help::kBadFileNumber, "Bad file number"},
    {help::kFileNotFound, "File not found"},
    {help::kDeviceIOError, "Device I/O error"},
    {help::kDiskFullOrNotEnoughSpace, "Disk full or not enough space"},
    {help::kBadFilename, "Bad filename"},
    {help::kTooManyFiles, "Too many files"},
    {help::kDeviceUnavailable, "Device unavailable"},
    {help::kPermissionDenied, "Permission denied"},
    {help::kDiskNotReady, "Disk not ready"},
    {help::kDiskMediaError, "Disk media error"},
    {help::kPathFileAccessError, "Path/file access error"},
    {help::kPathNotFound, "Path not found"},
    {help::kSerialPortOverrun, "Serial port overrun"},
    {help::kSerialPortParityError, "Serial port parity error"},
    {help::kSerialPortFramingError, "Serial port framing error"},
    {help::kShellOrProgramFailed, "Shell or program failed"},
    {help::kDeviceInformationNotAvailable, "Device information not available"},
    {help::kDeviceFileNotLoaded, "Device file not loaded"},
    {help::kDeviceNotSupportedOnGangset, "Device not supported on Gangset"},
    {help::kNotAllowedInSimulationMode, "Not allowed in simulation mode"},
    {help::kRAMDataError, "RAM data error"},
    {help::kNoDataUploaded, "No data uploaded"},
    {help::kHostPortSameAsProgrammerPort, "Host port same as programmer port"},
    {help::kDeviceUploadNotSupported, "Device upload not supported"},
    {help::kDeviceMismatches, "Device mismatches"},
    {help::kBadDataInTaskRecord, "Bad data in Task record"},
    {help::kInvalidTaskDatabase, "Invalid Task database"},
    {help::kTaskLimitExceeded, "Task limit exceeded"},
    {help::kNoExtendedAlgorithmsFound, "No extended algorithms found"},
    {help::kNoAlgorithmsFound, "No algorithms found"},
    {help::kNotSupported, "Not supported"},
    {help::kDeviceListUpdateFailed, "Device list update failed"},
    {help::kUnableToLoadTask, "Unable to load Task"},
    {help::kNoLogFileSpecified, "No log file specified"},
    {help::kNoSocketsInstalled, "No sockets installed"},
    {help::kErrorMessageFileNotLoaded, "Error message file not loaded"},
    {help::kNoDeviceSelected, "No device selected"},
    {help::kDeviceSpecifiedInTaskNotFound, "Device specified in Task not found"},
    {help::kDisplayLimit, "Display limit"},
    {help::kCMERRNotFound, "CM.ERR not found"},
    {help::kErrorLoadingCMERR, "Error loading CM.ERR"},
    {help::kSetupFileNotRead, "Setup file not read"},
    {help::kBadDataInSetupFile, "Bad data in setup file"},
    {help::kPortNotEnabled, "Port not enabled"},
    {help::kPortNotInstalled, "Port not installed"},
    {help::kPopUpSumcheckWindow, "Pop-Up Sumcheck Window"},
    {help::kBeepAfterDeviceOperations, "Beep After Device Operations"},
    {help::kSoundOn, "Sound On"},
    {help::kDisplayFamilyPinoutCode, "Display Family/Pinout Code"},
    {help::kRightMouseButtonHelp, "Right Mouse Button Help"},
    {help::kTaskFileChanged, "Task file changed"},
    {help::kViewEditRAM700, "View/Edit RAM"},
    {help::kExtendedAlgorithms, "Extended Algorithms"},
    {help::kKeepCurrentAlgorithms, "Keep Current Algorithms"},
    {help::kProgrammerError, "Programmer error"},
    {help::kSumcheckError, "Sumcheck error"},
    {help::kNoDevicesPresent, "No devices present"},
    {help::kDevicePassed, "Device passed"},
    {help::kPinContactFault, "Pin contact fault"},
    {help::kDeviceNotBlank, "Device not blank"},
    {help::kIllegalBit, "Illegal bit"},
    {help::kDeviceFailedToProgram, "Device failed to program"},
    {help::kVerifyFailedAtLowVcc, "Verify failed at low Vcc"},
    {help::kVerifyFailedAtHighVcc, "Verify failed at high Vcc"},
    {help::kFunctionalTestFailedFirstPass, "Functional test failed, first pass"},
    {help::kFunctionalTestFailedSecondPass, "Functional test failed, second pass"},
    {help::kSecurityFuseFailed, "Security fuse failed"},
    {help::kSecurityFuseAlreadyBlown, "Security fuse already blown"},
    {help::kOvercurrent, "Overcurrent"},
    {help::kDeviceFailedToErase, "Device failed to erase"},
    {help::kElectronicIDMismatch, "Electronic ID mismatch"},
    {help::kOperationAbortedByProgrammer, "Operation aborted by programmer"},
    {help::kCommandNotValidInThisMode, "Command not valid in this mode"},
    {help::kParameterValueOutOfRange, "Parameter value out of range"},
    {help::kNoDeviceSelectedOnProgrammer, "No device selected on programmer"},
    {help::kDeviceNotInProgrammerLibrary, "Device not in programmer library"},
    {help::kProgrammerRAMSelfTestFailed, "Programmer RAM self-test failed"},
    {help::kInputDataRecordFormatError, "Input data record format error"},
    {help::kInputDataSumcheckError, "Input data sumcheck error"},
    {help::kDataAddressBeyondEndOfRAM, "Data address beyond end of RAM"},
    {help::kSerialOverrunInProgrammer, "Serial overrun in programmer"},
    {help::kTimeoutWaitingForInputData, "Timeout waiting for input data"},
    {help::kProgrammerBusy, "Programmer busy"},
    {help::kBlockSizeExceedsDeviceSize, "Block size exceeds device size"},
    {help::kAdapterRequired, "Adapter required"},
    {help::kSetSizeExceedsNumberOfSockets, "Set size exceeds number of sockets"},
    {help::kSocketModuleMissing, "Socket module missing"},
    {help::kDeviceTypeNotSupportedByModule, "Device type not supported by module"},
    {help::kFuseMapNotLoaded, "Fuse map not loaded"},
    {help::kTestVectorsMissing, "Test vectors missing"},
    {help::kMicrocontrollerNotInProgramMode, "Microcontroller not in program mode"},
    {help::kHelpForHelp1500, "Help for Help"},
    {help::kKeysHelp1510, "Keys Help"},
    {help::kDialogsHelp1520, "Dialogs Help"},
    {help::kOmnix, "Omnix"},
    {help::kOmnixGangset, "Omnix Gangset"},
    {help::kTopic4100ProgrammingSystem, "4100 Programming System"},
    {help::kTopic5100ProgrammingSystem, "5100 Programming System"},
    {help::kModel77K, "Model 77K"},
    {help::kSeries6000, "Series 6000"},
    {help::kSeries6000LC, "Series 6000LC"},
    {help::kTopic414Memory, "414 Memory"},
    {help::kTopic414Logic, "414 Logic"},
    {help::kTopic414Micro, "414 Micro"},
    {help::kTopic61632PinEPROMModule, "616 32-pin EPROM Module"},
    {help::kTopic61640PinEPROMModule, "616 40-pin EPROM Module"},
    {help::kTopic61687XXModule, "616 87XX Module"},
    {help::kTopic616286870XModule, "616 28-6870X Module"},
    {help::kTopic616406870XModule, "616 40-6870X Module"},
    {help::kTopic41BFlexPak, "41B FlexPak"},
    {help::kTopic41BGatePak, "41B GatePak"},
};
