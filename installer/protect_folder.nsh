# Makes a folder one that only administrators and the system change (updater.nsi includes it): the
# elevated install helper runs from the install folder, so whoever could write there could run a
# program of their own with an administrator's rights. The folder may have existed before, made by
# a user (a folder chosen with /D=), with files in it: the user would own it and all in it, and an
# owner may always give themselves back the right to write.
#
# The folder gets the Administrators group as its owner and a DACL of its own, protected from what
# the folder above grants: full control for SYSTEM and the administrators, read and run for users,
# inherited by every file and folder inside. What was in it gets the same owner and keeps no entry
# of its own, only what it inherits.
!define PROTECTED_FOLDER_SDDL "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"
!define SDDL_REVISION_1 1
!define SE_FILE_OBJECT 1
!define OWNER_SECURITY_INFORMATION 0x1
!define OWNER_AND_PROTECTED_DACL 0x80000005  # OWNER_, DACL_ and PROTECTED_DACL_SECURITY_INFORMATION
!define PROTECTED_DACL 0x80000004  # DACL_ and PROTECTED_DACL_SECURITY_INFORMATION
!define TOKEN_ADJUST_PRIVILEGES_AND_QUERY 0x28
!define SE_PRIVILEGE_ENABLED 2

# An administrator may take over any file, but only with the privilege switched on: without it, a
# folder whose owner shut the administrators out could not be taken over.
Function EnableTakingOwnership
  Push $0  # the process's token
  Push $1  # TOKEN_PRIVILEGES with the one privilege
  Push $2  # its LUID inside it
  System::Call 'kernel32::GetCurrentProcess() p .r0'
  System::Call 'advapi32::OpenProcessToken(p r0, i ${TOKEN_ADJUST_PRIVILEGES_AND_QUERY}, *p .r0) i .r1'
  ${If} $1 <> 0
    System::Call '*(i 1, i 0, i 0, i ${SE_PRIVILEGE_ENABLED}) p .r1'
    IntPtrOp $2 $1 + 4
    System::Call 'advapi32::LookupPrivilegeValueW(p 0, w "SeTakeOwnershipPrivilege", p r2) i'
    # Where the privilege cannot be switched on, taking the folder over fails below, and says so.
    System::Call 'advapi32::AdjustTokenPrivileges(p r0, i 0, p r1, i 0, p 0, p 0) i'
    System::Free $1
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

# Sets the folder's owner, then its DACL, then resets all inside it. The owner comes first: it may
# change the DACL whatever the DACL says. The folder is closed to users before what is in it is
# reset, so that nothing can be added behind the reset. Returns 0, or the Windows error that
# stopped it.
Function ProtectFolder
  Exch $4  # the folder
  Push $0  # the outcome
  Push $1  # the security descriptor
  Push $2  # its owner
  Push $3  # its DACL
  Call EnableTakingOwnership
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${PROTECTED_FOLDER_SDDL}", \
    i ${SDDL_REVISION_1}, *p .r1, p 0) i .r2 ?e'
  Pop $0
  ${If} $2 <> 0
    System::Call 'advapi32::GetSecurityDescriptorOwner(p r1, *p .r2, *i) i'
    System::Call 'advapi32::GetSecurityDescriptorDacl(p r1, *i, *p .r3, *i) i'
    System::Call 'advapi32::SetNamedSecurityInfoW(w r4, i ${SE_FILE_OBJECT}, i ${OWNER_SECURITY_INFORMATION}, \
      p r2, p 0, p 0, p 0) i .r0'
    ${If} $0 = 0
      System::Call 'advapi32::SetNamedSecurityInfoW(w r4, i ${SE_FILE_OBJECT}, i ${PROTECTED_DACL}, \
        p 0, p 0, p r3, p 0) i .r0'
    ${EndIf}
    ${If} $0 = 0
      # Not keeping what was set explicitly inside: no entry a user put there stays.
      System::Call 'advapi32::TreeResetNamedSecurityInfoW(w r4, i ${SE_FILE_OBJECT}, i ${OWNER_AND_PROTECTED_DACL}, \
        p r2, p 0, p r3, p 0, i 0, p 0, i 0, p 0) i .r0'
    ${EndIf}
    System::Call 'kernel32::LocalFree(p r1)'
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Exch $0
  Exch
  Pop $4
FunctionEnd
