      *> CNTEELEN.DAT as Quintrel's COBOL programs declare it: 790-character
      *> records, the prime code as prime key and four alternate keys, each
      *> ending with the prime code. The name is in WS-NAME.
           SELECT CNT ASSIGN TO DYNAMIC WS-NAME
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS CNT-PRIME
               ALTERNATE RECORD KEY IS CNT-ALT1 =
                   CNT-APPA CNT-DINIZ CNT-PRIME
               ALTERNATE RECORD KEY IS CNT-ALT2 =
                   CNT-MDATA CNT-MORAX CNT-PRIME
               ALTERNATE RECORD KEY IS CNT-ALT3 =
                   CNT-RUBE CNT-K3C CNT-DSTIP CNT-PRIME
               ALTERNATE RECORD KEY IS CNT-ALT4 =
                   CNT-K4P CNT-K4C CNT-PRIME
               FILE STATUS IS WS-ST.
