// The script as it must reach PowerShell, written out independently of the generator.
#pragma once
#include <string>

namespace scripttest {

// Before the hotspot's lines: no module loads by itself, the one needed comes from PowerShell's
// own folder.
inline std::string ModuleLines() {
    // These lines must come first, because the setting affects only commands that run after it.
    // $PSHOME stands in double quotation marks so that PowerShell expands it.
    // HotspotScriptTest.cpp holds the same two lines as its expected start and has to change
    // together with them.
    return "$PSModuleAutoloadingPreference = 'None'\r\n"
           "Microsoft.PowerShell.Core\\Import-Module -Name "
           "\"$PSHOME\\Modules\\Microsoft.PowerShell.Utility\\Microsoft.PowerShell.Utility.psd1\" -ErrorAction Stop\r\n";
}

inline std::string Head() {
    // Line ends are mixed on purpose of the comparison: a lone CR within a block, CR LF between
    // blocks. Pieces without a line end continue the same script line. The last CR LF is also what
    // ReadBack looks for in front of the name's assignment.
    return "[Windows.System.UserProfile.LockScreen,Windows.System.UserProfile,ContentType=WindowsRuntime] | Out-Null\r\n"
           "# Define functions. Not important to this question\r"
           "Add-Type -AssemblyName System.Runtime.WindowsRuntime\r"
           "$asTaskGeneric = ([System.WindowsRuntimeSystemExtensions].GetMethods() | ? { $_.Name -eq 'AsTask' -and "
           "$_.GetParameters().Count -eq 1 -and $_.GetParameters()[0].ParameterType.Name -eq 'IAsyncOperation`1' })[0]\r"
           "Function Await($WinRtTask, $ResultType) {\r"
           "    $asTask = $asTaskGeneric.MakeGenericMethod($ResultType)\r"
           "    $netTask = $asTask.Invoke($null, @($WinRtTask))\r"
           "    $netTask.Wait(-1) | Out-Null\r"
           "    $netTask.Result\r"
           "}\r"
           "Function AwaitAction($WinRtAction) {\r"
           "    $asTask = ([System.WindowsRuntimeSystemExtensions].GetMethods() | ? { $_.Name -eq 'AsTask' -and "
           "$_.GetParameters().Count -eq 1 -and !$_.IsGenericMethod })[0]\r"
           "    $netTask = $asTask.Invoke($null, @($WinRtAction))\r"
           "    $netTask.Wait(-1) | Out-Null\r"
           "}\r\n"
           "# Create tethering manager\r"
           "$connectionProfile = [Windows.Networking.Connectivity.NetworkInformation,Windows.Networking.Connectivity,"
           "ContentType=WindowsRuntime]::GetInternetConnectionProfile()\r"
           "$tetheringManager = [Windows.Networking.NetworkOperators.NetworkOperatorTetheringManager,"
           "Windows.Networking.NetworkOperators,ContentType=WindowsRuntime]::CreateFromConnectionProfile($connectionProfile)\r\n"
           "# Create configuration\r"
           "$configuration = new-object Windows.Networking.NetworkOperators.NetworkOperatorTetheringAccessPointConfiguration\r\n";
}

// Relies on names defined in Head: $tetheringManager, $configuration and the two waiting
// functions. The configuration is applied and awaited before the hotspot is started. AwaitAction
// serves the call that yields no result, Await the one whose result type is given.
inline std::string Tail() {
    return "# ===================== My question is here =====================\r"
           "[enum]::GetValues([Windows.Networking.NetworkOperators.TetheringWiFiBand])\r"
           "$configuration | Get-Member\r"
           "# ===============================================================\r\n"
           "# Check whether Mobile Hotspot is enabled\r"
           "$tetheringManager.TetheringOperationalState\r\n"
           "# Set Hotspot configuration\r"
           "AwaitAction ($tetheringManager.ConfigureAccessPointAsync($configuration))\r\n"
           "# Start Mobile Hotspot\r"
           "Await ($tetheringManager.StartTetheringAsync()) "
           "([Windows.Networking.NetworkOperators.NetworkOperatorTetheringOperationResult])\r\n";
}

// Whole file for values without quotation marks (literals given as UTF-8).
inline std::string File(const std::string& ssidUtf8, const std::string& passwordUtf8) {
    // The values go in as they are, without doubling any mark, so a quotation mark in one would
    // produce a wrong expectation. File("x", "y") gives `$configuration.Ssid = 'x'`, a lone CR,
    // then `$configuration.Passphrase = 'y'` and CR LF, the order and line ends ReadBack depends
    // on.
    return "\xEF\xBB\xBF" + ModuleLines() + Head() + "$configuration.Ssid = '" + ssidUtf8 + "'\r" +
           "$configuration.Passphrase = '" + passwordUtf8 + "'\r\n" + Tail();
}

}  // namespace scripttest
